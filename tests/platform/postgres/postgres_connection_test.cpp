#include "platform/postgres/postgres_connection.h"

#include <doctest/doctest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <limits>

#include "platform/postgres/postgres_desk.h"

using namespace lineweir;
using namespace lineweir::platform;
using lineweir::test::PostgresCluster;

namespace {

struct Line {
  explicit Line(const std::string& url, PostgresPatience patience = {})
      : connection(*PostgresAddress::read(url), {loop, watch, loop}, patience) {}

  // Why it can't be opened.
  std::string open() {
    std::optional<std::string> told;
    connection.open([&](const std::string& failure) { told = failure; });
    CHECK_FALSE(told);
    REQUIRE(run_loop_until(loop, [&] { return told.has_value(); }));
    return *told;
  }
  PostgresAnswer ask(std::vector<PostgresStatement> statements) {
    std::optional<PostgresAnswer> told;
    connection.ask(statements, [&](PostgresAnswer answer) { told.emplace(std::move(answer)); });
    CHECK_FALSE(told);
    REQUIRE(run_loop_until(loop, [&] { return told.has_value(); }));
    return std::move(*told);
  }

  AsioLoop loop;
  AsioDescriptorWatch watch{loop};
  PostgresConnection connection;
};

std::string postgres() { return PostgresCluster::the().url("postgres"); }

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A port of this machine that takes connections and says nothing.
class SilentPort {
 public:
  SilentPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in here{};
    here.sin_family = AF_INET;
    here.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof here;
    REQUIRE(::bind(socket_, reinterpret_cast<sockaddr*>(&here), size) == 0);
    REQUIRE(::listen(socket_, 8) == 0);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&here), &size);
    port_ = std::to_string(ntohs(here.sin_port));
  }
  ~SilentPort() { ::close(socket_); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  const std::string& port() const { return port_; }

 private:
  int socket_;
  std::string port_;
};

}  // namespace

TEST_CASE("Values go to the database and come back as they were") {
  Line line(postgres());
  REQUIRE(line.open() == "");
  for (const std::int64_t number :
       {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max()}) {
    const auto answer = line.ask({{"SELECT $1::bigint", {PostgresValue::number(number)}}});
    CHECK(answer.rows.at(0).number(0, 0) == number);
  }
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  const std::string text = bytes + "Zoë" + std::string(3'000'000, 'x');
  const auto answer =
      line.ask({{"SELECT $1::bytea, $2::text, $3::boolean, $4::bigint IS NULL, ''::text",
                 {PostgresValue::bytes(bytes), PostgresValue::text(text),
                  PostgresValue::truth(true), PostgresValue::no_number()}}});
  REQUIRE_FALSE(answer.failure);
  CHECK(answer.rows[0].bytes(0, 0) == bytes);
  CHECK(answer.rows[0].text(0, 1) == text);
  CHECK(answer.rows[0].truth(0, 2));
  CHECK(answer.rows[0].truth(0, 3));
  CHECK(answer.rows[0].text(0, 4) == "");
}

TEST_CASE("Statements that are sent together are done together or not at all") {
  const std::string url = PostgresCluster::the().new_database();
  Line line(url);
  REQUIRE(line.open() == "");
  REQUIRE_FALSE(line.ask({{"CREATE TABLE t (a bigint UNIQUE)"}}).failure);
  const PostgresStatement one = {"INSERT INTO t VALUES ($1)", {PostgresValue::number(1)}};
  const PostgresStatement two = {"INSERT INTO t VALUES ($1)", {PostgresValue::number(2)}};
  const auto refused = line.ask({one, one, two});
  REQUIRE(refused.failure);
  CHECK(refused.failure->code == "23505");
  CHECK(has(refused.failure->sentence, "refused what was asked: duplicate key"));
  CHECK_FALSE(line.connection.is_in_transaction());
  CHECK(line.ask({one, two, {"SELECT count(*) FROM t"}}).rows[2].number(0, 0) == 2);
  // A statement whose preparation failed is prepared once it can be.
  const PostgresStatement later = {"INSERT INTO later VALUES ($1)", {PostgresValue::number(1)}};
  CHECK(line.ask({later}).failure);
  CHECK_FALSE(line.ask({{"CREATE TABLE later (a bigint)"}, later, later}).failure);
  // And a transaction that failed stands until it is ended.
  CHECK(line.ask({{"BEGIN"}, one}).failure);
  CHECK(line.connection.is_in_transaction());
  CHECK_FALSE(line.ask({{"ROLLBACK"}}).failure);
  CHECK_FALSE(line.connection.is_in_transaction());
}

TEST_CASE("Why a database can't be reached is told without its password") {
  const SilentPort silent;
  const std::string folder = PostgresCluster::the().folder().string();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"postgresql://a:secret@127.0.0.1:1/studio", "Connection refused"},
      {"postgresql://a:secret@no-such-host.invalid/studio",
       "The host 'no-such-host.invalid' can't be found: "},
      {"postgresql://lineweir:secret@/none?host=" + folder, "database \"none\" does not exist"},
      {"postgresql://nobody:secret@/postgres?host=" + folder, "role \"nobody\" does not exist"},
      {"postgresql:///studio?password=secret&host=/nowhere", "No such file or directory"},
      {"postgresql://a:secret@127.0.0.1:" + silent.port() + "/studio",
       "has not answered for 1 second; see whether it hangs"},
  };
  for (const auto& [url, why] : cases) {
    Line line(url, {.welcome = Milliseconds{700}});
    const std::string told = line.open();
    CAPTURE(told);
    CHECK(has(told, why));
    CHECK_FALSE(has(told, "secret"));
    CHECK(told.find('\n') == std::string::npos);
    CHECK_FALSE(line.connection.is_open());
    CHECK(line.ask({{"SELECT 1"}}).failure);
  }
}

TEST_CASE("Of several hosts the one that answers is found, also behind one that says nothing") {
  const SilentPort silent;
  const auto& cluster = PostgresCluster::the();
  Line refused("postgresql://lineweir@/postgres?port=1,5432&host=127.0.0.1," +
               cluster.folder().string());
  CHECK(refused.open() == "");
  Line hung("postgresql://lineweir@/postgres?port=" + silent.port() + ",5432&host=127.0.0.1," +
                cluster.folder().string(),
            {.welcome = Milliseconds{300}});
  CHECK(hung.open() != "");
  CHECK(hung.open() == "");
}

TEST_CASE("A session that is ended by the database is told at once, and can be had again") {
  Line line(postgres());
  REQUIRE(line.open() == "");
  std::string lost;
  line.connection.on_lost = [&](const std::string& why) { lost = why; };
  const auto end_it = [&] {
    const auto own = line.ask({{"SELECT pg_backend_pid()::bigint"}}).rows[0].number(0, 0);
    PostgresCluster::run(postgres(), "SELECT pg_terminate_backend(" + std::to_string(own) + ")");
  };
  end_it();
  REQUIRE(run_loop_until(line.loop, [&] { return !lost.empty(); }));
  CHECK(has(lost, "The connection to the database 'postgres' on "));
  CHECK_FALSE(line.connection.is_open());
  CHECK(line.open() == "");
  lost.clear();
  end_it();
  // What is asked meanwhile is told to have failed, and nobody is told twice.
  CHECK(line.ask({{"SELECT 1"}}).failure);
  CHECK(lost.empty());
}

TEST_CASE("A database that stands still is given up, and the loop goes on meanwhile") {
  Line line(postgres(), {.answer = Milliseconds{500}});
  REQUIRE(line.open() == "");
  PostgresCluster::the().stand_still();
  int beats = 0;
  std::function<void()> beat = [&] {
    ++beats;
    line.loop.schedule(Milliseconds{10}, beat);
  };
  beat();
  const auto answer = line.ask({{"SELECT 1"}});
  PostgresCluster::the().go_on();
  REQUIRE(answer.failure);
  CHECK(has(answer.failure->sentence, "has not answered for 1 second"));
  CHECK(beats > 20);
  beat = [] {};
  CHECK(line.open() == "");
}

TEST_CASE("A database that can't hold all letters is refused with what to do") {
  Line line(PostgresCluster::the().new_database("TEMPLATE template0 ENCODING 'LATIN1' LOCALE 'C'"));
  CHECK(has(line.open(), "can't hold all letters; make it anew with 'createdb --encoding=UTF8"));
}
