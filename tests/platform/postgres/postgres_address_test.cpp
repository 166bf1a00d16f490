#include "platform/postgres/postgres_address.h"

#include <doctest/doctest.h>

using namespace lineweir::platform;

namespace {

std::string shown(const std::string& url) {
  const auto address = PostgresAddress::read(url);
  return address ? address->shown() : "refused";
}

}  // namespace

TEST_CASE("A database is shown by its name and place, and never with its password") {
  CHECK(shown("postgresql://amy:secret@db.example/studio") ==
        "the database 'studio' on 'db.example'");
  CHECK(shown("postgres://amy@db.example:6000/studio?password=secret") ==
        "the database 'studio' on 'db.example'");
  CHECK(shown("postgresql://one,two/studio") == "the database 'studio' on 'one,two'");
  CHECK(shown("postgresql://[::1]/studio") == "the database 'studio' on '::1'");
  CHECK(shown("postgresql:///studio") == "the database 'studio' on this machine");
  CHECK(shown("postgresql:///studio?host=/run/postgresql") ==
        "the database 'studio' on '/run/postgresql'");
  CHECK(PostgresAddress::read("postgresql://amy:secret@db/studio")->user() == "amy");
}

TEST_CASE("What is no whole URL is refused, also where a password has letters that end it") {
  for (const char* url :
       {"", "studio", "postgresql:studio", "postgresql://", "postgresql://host", "postgresql:///",
        "postgresql://host:port/studio", "postgresql://host:123456/studio",
        "postgresql://amy:se@cret@host/studio", "postgresql://amy:se/cret@host/studio",
        "postgresql://amy:12/34@host/studio", "postgresql://host/studio?service=other",
        "postgresql://host/studio?no=such"}) {
    CAPTURE(url);
    CHECK(shown(url) == "refused");
  }
  CHECK(shown("postgresql://amy:se%40c%2Fr:et%3F@host/studio") ==
        "the database 'studio' on 'host'");
}

TEST_CASE("A silent database is given up in seconds, and none is taken that can't be written to") {
  const auto option = [](const std::string& url, const std::string& key) {
    return PostgresAddress::read(url)->options().at(key);
  };
  const std::string url = "postgresql://host/studio";
  CHECK(option(url, "keepalives_idle") == "10");
  CHECK(option(url, "keepalives_interval") == "5");
  CHECK(option(url, "tcp_user_timeout") == "15000");
  CHECK(option(url, "gssencmode") == "disable");
  CHECK(option(url, "target_session_attrs") == "read-write");
  CHECK(option(url, "fallback_application_name") == "lineweir");
  CHECK(option(url + "?keepalives_idle=60", "keepalives_idle") == "60");
}

TEST_CASE("Hosts, addresses and ports are taken one by one") {
  using Hosts = std::vector<PostgresHost>;
  const auto hosts = [](const std::string& url) { return PostgresAddress::read(url)->hosts(); };
  CHECK(hosts("postgresql://one:1,two:2/s") == Hosts{{"one", "", "1"}, {"two", "", "2"}});
  CHECK(hosts("postgresql://one,two/s?port=7") == Hosts{{"one", "", "7"}, {"two", "", "7"}});
  CHECK(hosts("postgresql://one:1/s?hostaddr=10.0.0.1") == Hosts{{"one", "10.0.0.1", "1"}});
}
