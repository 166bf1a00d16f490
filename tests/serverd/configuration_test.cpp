#include "serverd/configuration.h"

#include <doctest/doctest.h>

#include <fstream>

#include "platform/temporary_directory.h"

using namespace lineweir;
using namespace lineweir::serverd;

namespace {

Configuration read(const std::string& text) {
  return read_configuration(text, "/etc/lineweir/server.toml");
}

// What is said of a configuration that is wrong; the file's folder left out.
std::string wrong(const std::string& text) {
  try {
    read(text);
  } catch (const ConfigurationError& error) {
    const std::string line = error.what();
    constexpr std::string_view folder = "/etc/lineweir/";
    REQUIRE(line.starts_with(folder));
    return line.substr(folder.size());
  }
  return "nothing is wrong";
}

const std::string a_group = "[[group]]\nnumber = 1\n";

struct Wrong {
  std::string text;
  std::string said;
};

void check(const std::vector<Wrong>& all) {
  for (const Wrong& each : all) {
    CAPTURE(each.text);
    CHECK(wrong(each.text) == each.said);
  }
}

// With a group behind it.
std::string wrong_at_top(const std::string& line) { return wrong(line + "\n" + a_group); }
// In a group.
std::string wrong_in_group(const std::string& line) { return wrong(a_group + line + "\n"); }

}  // namespace

TEST_CASE("A configuration of the least has what is usual") {
  const Configuration least = read(a_group);
  CHECK(least.listen == std::vector<SocketAddress>{{"127.0.0.1", 2001}});
  CHECK(least.store_file == "/etc/lineweir/server.db");
  CHECK_FALSE(least.standby);
  CHECK(least.journal_file == "/etc/lineweir/server.db.waiting");
  CHECK(least.admin_socket == "/etc/lineweir/admin.sock");
  CHECK_FALSE(least.metrics);
  CHECK_FALSE(least.plain_text_network);
  CHECK_FALSE(least.tls);
  CHECK_FALSE(least.tls_files);
  CHECK(least.shutdown_seconds == 1);
  CHECK(least.remote_objects == RemoteBus::None);
  server::GroupOptions group;
  group.name = "Studio 1";
  CHECK(least.server.groups == std::vector<server::GroupOptions>{group});
  CHECK(least.server.fixed_seats.empty());
}

TEST_CASE("A database is taken as the store") {
  for (const char* url : {"postgresql://amy:secret@host/studio", "postgres:///studio"}) {
    const Configuration read_one = read("store = \"" + std::string(url) + "\"\n" + a_group);
    CHECK(read_one.store_database == url);
    CHECK(read_one.store_file.empty());
    CHECK(read_one.data_folder == "/etc/lineweir");
  }
  CHECK(read("store = \"sqlite:/data/a.db\"\n" + a_group).data_folder == "/data");
}

TEST_CASE("Every key is taken, and paths are relative to the file") {
  const Configuration all = read(R"(
listen = ["127.0.0.1:2001", "[::1]:0", "localhost:2002", "0.0.0.0:2003", "[2001:DB8:0::1]:2004"]
store = "sqlite:data/server.db"
admin_socket = "/run/lineweir/admin.sock"
metrics = "127.0.0.1:0"
plain_text_network = true
shutdown_seconds = 5
seats = 100
seats_of_address = 20
remote_objects = "system"
character_set = "windows-1250"

[tls]
certificate = "server.crt"
key = "../keys/server.key"

[[fixed_seat]]
address = "192.168.1.20"
user = "Host"

[[fixed_seat]]
address = "FE80:0::1"
user = "Zoë"

[[group]]
number = 7
name = "Große Halle"
lines = 20
kind = 4
exchange = "box:box0"
calls_per_minute = 0
line_names = ["Hotline", "2", "Änderungen"]
missing_lines = [19, 20]
hybrids = [true, false]
positions = [false, true]
phone_names = ["Desk", "Door"]

[[group]]
number = 2
exchange = "simulated"
calls_per_minute = 2.5
)");
  CHECK(all.listen == std::vector<SocketAddress>{{"127.0.0.1", 2001},
                                                 {"::1", 0},
                                                 {"127.0.0.1", 2002},
                                                 {"0.0.0.0", 2003},
                                                 {"2001:db8::1", 2004}});
  CHECK(all.store_file == "/etc/lineweir/data/server.db");
  CHECK(all.admin_socket == "/run/lineweir/admin.sock");
  CHECK(all.metrics == SocketAddress{"127.0.0.1", 0});
  CHECK(all.plain_text_network);
  CHECK(all.tls);
  CHECK(all.tls_files == TlsFiles{"/etc/lineweir/server.crt", "/etc/keys/server.key", 14, 15});
  CHECK(all.shutdown_seconds == 5);
  CHECK(all.remote_objects == RemoteBus::System);
  CHECK(all.character_set == "windows-1250");
  CHECK(all.server.seats == 100);
  CHECK(all.server.seats_of_address == 20);
  CHECK(all.server.fixed_seats ==
        std::vector<server::FixedSeat>{{"192.168.1.20", "Host"}, {"fe80::1", "Zoë"}});

  REQUIRE(all.server.groups.size() == 2);
  CHECK(all.server.groups[0] ==
        server::GroupOptions{
            .number = 2, .name = "Studio 2", .exchange = "simulated", .calls_per_minute = 2.5});
  CHECK(all.server.groups[1] == server::GroupOptions{.number = 7,
                                                     .name = "Große Halle",
                                                     .lines = 20,
                                                     .kind = 4,
                                                     .exchange = "box:/etc/lineweir/box0",
                                                     .line_names = {"Hotline", "2", "Änderungen"},
                                                     .missing_lines = {19, 20},
                                                     .hybrids = {true, false},
                                                     .positions = {false, true},
                                                     .phone_names = {"Desk", "Door"}});
}

TEST_CASE("A table [tls] without files asks for TLS with files that are made") {
  const Configuration made = read("[tls]\n" + a_group);
  CHECK(made.tls);
  CHECK_FALSE(made.tls_files);
}

TEST_CASE("What is wrong at the top is told in one line: file, line, key, what was expected") {
  constexpr const char* address =
      ": listen: expected an address and a port, such as \"127.0.0.1:2001\" or \"[::1]:2001\", or "
      "an array of them";
  for (const std::string value :
       {"127.0.0.1", "studio.example:2001", ":2001", "127.0.0.1:", "127.0.0.1:65536",
        "127.0.0.1:-1", "127.0.0.1:2001x", "127.0.0.256:2001", "::1:2001", "[::1:2001", "[]:2001",
        "[127.0.0.1]:2001", "localhost"}) {
    CHECK(wrong_at_top("listen = \"" + value + "\"") ==
          "server.toml:1" + std::string(address) + ", not \"" + value + "\"");
  }
  CHECK(wrong_at_top("listen = 2001") == "server.toml:1" + std::string(address) + ", not 2001");
  CHECK(wrong_at_top("listen = \"\"") == "server.toml:1" + std::string(address) + ", not \"\"");
  CHECK(wrong_at_top("\nlisten = [\n\"127.0.0.1:1\",\n5]") ==
        "server.toml:4" + std::string(address) + ", not 5");
  CHECK(wrong_at_top("listen = []") == "server.toml:1: listen: expected 1 to 64 addresses");
  CHECK(wrong_at_top("listen = [\"127.0.0.1:1\", \"localhost:1\"]") ==
        "server.toml:1: listen: expected each address once, not 127.0.0.1:1 twice");

  const std::string a_store =
      "server.toml:1: store: expected \"sqlite:\" and a file, or "
      "\"postgresql://user@host/database\", with %40 for \"@\" and the like in a password";
  CHECK(wrong_at_top("store = \"server.db\"") == a_store + ", not \"server.db\"");
  CHECK(wrong_at_top("store = \"sqlite:\"") == a_store + ", not \"sqlite:\"");
  // What may hold a password isn't shown.
  for (const char* store :
       {"postgresql:studio", "postgresql://amy:se@cret@host/studio", "postgresql://host",
        "postgresqll://amy:secret@host/studio", "amy:secret@host/studio"}) {
    CHECK(wrong_at_top("store = \"" + std::string(store) + "\"") == a_store);
  }
  CHECK(wrong_at_top("admin_socket = 1") ==
        "server.toml:1: admin_socket: expected the path of a socket, not 1");

  constexpr const char* loopback =
      "server.toml:1: metrics: expected an address of the loopback and a port, "
      "\"127.0.0.1:9100\", not ";
  CHECK(wrong_at_top("metrics = true") == std::string(loopback) + "true");
  CHECK(wrong_at_top("metrics = \"9100\"") == std::string(loopback) + "\"9100\"");
  CHECK(wrong_at_top("metrics = \"0.0.0.0:9100\"") == std::string(loopback) + "\"0.0.0.0:9100\"");

  CHECK(wrong_at_top("plain_text_network = \"yes\"") ==
        "server.toml:1: plain_text_network: expected true or false, not \"yes\"");
  CHECK(wrong_at_top("shutdown_seconds = -1") ==
        "server.toml:1: shutdown_seconds: expected a whole number from 0 to 3600, not -1");
  CHECK(wrong_at_top("shutdown_seconds = 1.5") ==
        "server.toml:1: shutdown_seconds: expected a whole number from 0 to 3600, not 1.5");
  CHECK(wrong_at_top("seats = 0") ==
        "server.toml:1: seats: expected a whole number from 1 to 100000, not 0");
  CHECK(wrong_at_top("seats_of_address = 9999999999999") ==
        "server.toml:1: seats_of_address: expected a whole number from 1 to 100000, not "
        "9999999999999");
  CHECK(wrong_at_top("remote_objects = \"both\"") ==
        "server.toml:1: remote_objects: expected \"session\" or \"system\", not \"both\"");
  CHECK(wrong_at_top("character_set = \"latin\"") ==
        "server.toml:1: character_set: expected the name of a character set, such as "
        "\"windows-1252\", not \"latin\"");

  CHECK(wrong_at_top("tls = true") == "server.toml:1: tls: expected a table, [tls], not true");
  CHECK(wrong_at_top("[tls]\ncertificate = \"server.crt\"") ==
        "server.toml:1: tls.key: expected a file with the certificate's key");
  CHECK(wrong_at_top("\n[tls]\nkey = \"server.key\"") ==
        "server.toml:2: tls.certificate: expected a file with a certificate");
  CHECK(wrong_at_top("[tls]\ncert = \"server.crt\"") ==
        "server.toml:2: tls.cert: expected one of the keys certificate, key");
}

TEST_CASE("A server stands by only on a database, and what waits has a name of its own") {
  const Configuration one = read_configuration(
      "store = \"postgresql:///lineweir\"\nstandby = true\n[[group]]\nnumber = 1",
      "/etc/lineweir/studio.toml");
  CHECK(one.standby);
  CHECK(one.journal_file == "/etc/lineweir/studio.waiting");
  CHECK(wrong_at_top("standby = true") ==
        "server.toml:1: standby: expected a database as the store, which several servers can "
        "share");
}

TEST_CASE("Where consoles find the server is told as they take it, or not at all") {
  CHECK(read("\n" + a_group).server.address.empty());
  for (const std::string address :
       {"studio-a:2001", "tls:studio-a.example:65535", "[::1]:1", "tls:10.0.0.1:2001"}) {
    CHECK(read("address = \"" + address + "\"\n" + a_group).server.address == address);
  }
  for (const std::string address :
       {"studio-a", "tls:", ":2001", "a:0", "a:65536", "a:20x", "a:1, b:1", "tls:tls:a:1",
        "tls://a:1", "::1:2001", "-a:1", "[]:1", "a b:1"}) {
    CHECK(wrong_at_top("address = \"" + address + "\"") ==
          "server.toml:1: address: expected how consoles reach this server, such as "
          "\"studio-a:2001\" or \"tls:studio-a:2001\", not \"" +
              address + "\"");
  }
}

TEST_CASE("For how long it is known who called is a number of days") {
  CHECK(read("\n" + a_group).server.retention.days == 0);
  const auto kept = read("[retention]\ndays = 30\n" + a_group).server.retention;
  CHECK(kept.days == 30);
  CHECK(kept.what == platform::Store::Forgetting::Callers);
  CHECK(read("[retention]\ndays = 1\nforget = \"calls\"\n" + a_group).server.retention.what ==
        platform::Store::Forgetting::Calls);
  CHECK(wrong_at_top("[retention]\nforget = \"calls\"") ==
        "server.toml:1: retention.days: expected for how many days it is known who called");
  CHECK(wrong_at_top("[retention]\ndays = 1\nforget = \"all\"") ==
        "server.toml:3: retention.forget: expected \"callers\" or \"calls\", not \"all\"");
  CHECK(wrong_at_top("[retention]\ndays = 0") ==
        "server.toml:2: retention.days: expected a whole number from 1 to 36500, not 0");
}

TEST_CASE("Keys that there aren't, tables that are missing and what is no TOML are told") {
  CHECK(wrong_at_top("\nlisen = \"127.0.0.1:2001\"") ==
        "server.toml:2: lisen: expected one of the keys listen, store, standby, admin_socket, "
        "metrics, plain_text_network, shutdown_seconds, character_set, remote_objects, tls, seats, "
        "seats_of_address, address, retention, fixed_seat, group");
  CHECK(wrong("") == "server.toml:1: group: expected at least one table, [[group]]");
  CHECK(wrong("group = []") == "server.toml:1: group: expected at least one table, [[group]]");
  CHECK(wrong("\n[group]\nnumber = 1") ==
        "server.toml:2: group: expected tables, [[group]], not a table");
  CHECK(wrong("group = [1]") == "server.toml:1: group: expected tables, [[group]], not 1");

  const auto begins = [](const std::string& text, const std::string& beginning) {
    CAPTURE(text);
    const std::string said = wrong(text);
    CHECK_MESSAGE(said.starts_with(beginning), said);
    CHECK(said.find('\n') == std::string::npos);
  };
  begins("listen = \n" + a_group, "server.toml:1: listen: expected TOML; ");
  begins("\nlisten = \"127.0.0.1\n" + a_group, "server.toml:2: listen: expected TOML; ");
  begins("seats = 1\nseats = 2\n" + a_group, "server.toml:2: seats: expected TOML; ");
  begins("\n\n[[group]\nnumber = 1", "server.toml:3: [[group]: expected TOML; ");
  begins("seats \u00e4= 1\n" + a_group, "server.toml:1: seats: expected TOML; ");
  begins("= 5", "server.toml:1: ?: expected TOML; ");
  begins("store = \"\xFF\"", "server.toml:1: store: expected TOML; ");
  begins(std::string("store = \"a\0b\"", 13), "server.toml:1: store: expected TOML; ");
}

TEST_CASE("What is wrong in a group is told at its line") {
  check({
      {"[[group]]\nname = \"One\"\n",
       "server.toml:1: group.number: expected the group's number, from 1 to 250"},
      {"[[group]]\nnumber = 0\n",
       "server.toml:2: group.number: expected a whole number from 1 to 250, not 0"},
      {"[[group]]\nnumber = 251\n",
       "server.toml:2: group.number: expected a whole number from 1 to 250, not 251"},
      {"[[group]]\nnumber = \"1\"\n",
       "server.toml:2: group.number: expected a whole number from 1 to 250, not \"1\""},
      {a_group + "[[group]]\nnumber = 2\n[[group]]\nname = \"x\"\nnumber = 1\n",
       "server.toml:7: group.number: expected each number once, not 1 twice"},
      {a_group + "exchange = \"box:/dev/ttyUSB0\"\n[[group]]\nnumber = 2\n"
                 "exchange = \"box:/dev/../dev/ttyUSB0\"\n",
       "server.toml:6: group.exchange: expected each box in one group, not \"box:/dev/ttyUSB0\" "
       "twice"},
  });

  CHECK(wrong_in_group("name = \"\"") ==
        "server.toml:3: group.name: expected a name of at most 40 characters, not \"\"");
  CHECK(wrong_in_group("name = \"" + std::string(41, 'x') + "\"") ==
        "server.toml:3: group.name: expected a name of at most 40 characters");
  CHECK(wrong_in_group("name = \"a\\u0003b\"") ==
        "server.toml:3: group.name: expected a name of at most 40 characters, not a text with "
        "control characters");
  CHECK(wrong_in_group("lines = 12") == "server.toml:3: group.lines: expected 10 or 20, not 12");
  CHECK(wrong_in_group("lines = 30") ==
        "server.toml:3: group.lines: expected a whole number from 10 to 20, not 30");
  CHECK(wrong_in_group("kind = 5") ==
        "server.toml:3: group.kind: expected a whole number from 1 to 4, not 5");
  CHECK(wrong_in_group("exchange = \"sip\"") ==
        "server.toml:3: group.exchange: expected \"simulated\", or \"box:\" and a device, not "
        "\"sip\"");
  CHECK(wrong_in_group("exchange = \"box:\"") ==
        "server.toml:3: group.exchange: expected \"simulated\", or \"box:\" and a device, not "
        "\"box:\"");
  for (const std::string value : {"-1", "601", "nan", "inf", "\"2\""}) {
    CHECK(wrong_in_group("calls_per_minute = " + value) ==
          "server.toml:3: group.calls_per_minute: expected a number from 0 to 600, not " + value);
  }
  CHECK(wrong_in_group("exchange = \"box:/dev/ttyS0\"\ncalls_per_minute = 1") ==
        "server.toml:4: group.calls_per_minute: expected 0, since callers of a box are real");

  constexpr const char* names =
      "server.toml:3: group.line_names: expected an array of at most 10 names of at most 10 "
      "characters, not ";
  CHECK(wrong_in_group("line_names = \"Hotline\"") == std::string(names) + "\"Hotline\"");
  CHECK(wrong_in_group("line_names = [\"Hotline\", 2]") == std::string(names) + "2");
  CHECK(wrong_in_group("line_names = [\"Straßenbahn\"]") == std::string(names) + "\"Straßenbahn\"");
  CHECK(wrong_in_group("line_names = [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\","
                       "\"11\"]") == std::string(names) + "\"11\"");
  CHECK(wrong_in_group("missing_lines = [11]") ==
        "server.toml:3: group.missing_lines: expected an array of whole numbers from 1 to 10, not "
        "11");
  CHECK(wrong_in_group("missing_lines = [3, 3]") ==
        "server.toml:3: group.missing_lines: expected each line once, not 3");
  CHECK(wrong_in_group("hybrids = [true]") ==
        "server.toml:3: group.hybrids: expected two of true or false, such as [true, false], not "
        "an array");
  CHECK(wrong_in_group("positions = [true, 1]") ==
        "server.toml:3: group.positions: expected two of true or false, such as [true, false], "
        "not 1");
  CHECK(wrong_in_group("phone_names = [\"123456789012345678901\"]") ==
        "server.toml:3: group.phone_names: expected an array of at most 64 names of at most 20 "
        "characters, not \"123456789012345678901\"");
  CHECK(wrong_in_group("colour = \"red\"") ==
        "server.toml:3: group.colour: expected one of the keys number, name, lines, line_names, "
        "missing_lines, kind, exchange, calls_per_minute, hybrids, positions, phone_names");
}

TEST_CASE("What is wrong with a fixed seat is told at its line") {
  const auto seat = [](const std::string& lines) {
    return wrong(a_group + "[[fixed_seat]]\n" + lines);
  };
  constexpr const char* an_address =
      ": fixed_seat.address: expected the address of a machine, such as \"192.168.1.20\"";
  CHECK(seat("user = \"Host\"") == "server.toml:3" + std::string(an_address));
  CHECK(seat("address = \"host\"\nuser = \"Host\"") == "server.toml:4" + std::string(an_address));
  CHECK(seat("address = \"192.168.1.20\"") ==
        "server.toml:3: fixed_seat.user: expected the name of a user, at most 20 characters");
  CHECK(seat("address = \"192.168.1.20\"\nuser = \"123456789012345678901\"") ==
        "server.toml:5: fixed_seat.user: expected the name of a user, at most 20 characters");
  CHECK(seat("address = \"::1\"\nuser = \"Host\"\n[[fixed_seat]]\naddress = \"0::1\"\n"
             "user = \"Other\"") ==
        "server.toml:7: fixed_seat.address: expected each address once, not ::1 twice");
  CHECK(seat("address = \"::1\"\nuser = \"Host\"\nname = \"x\"") ==
        "server.toml:6: fixed_seat.name: expected one of the keys address, user");
}

TEST_CASE("Long values are shown in part, and a line stays a line") {
  CHECK(wrong_at_top("admin_socket = [1]") ==
        "server.toml:1: admin_socket: expected the path of a socket, not an array");
  CHECK(wrong_in_group("line_names = [\"" + std::string(60, 'y') + "\"]") ==
        "server.toml:3: group.line_names: expected an array of at most 10 names of at most 10 "
        "characters, not \"" +
            std::string(40, 'y') + "…\"");
  CHECK(configuration_error("a\nb", 1, "key", "x") == "a b:1: key: expected x");
  CHECK(wrong_at_top("\"a\\nb\" = 1").find('\n') == std::string::npos);
}

TEST_CASE("A file is read, or what keeps it from being read is told") {
  const TemporaryDirectory directory;
  const std::string file = directory.path() / "server.toml";
  CHECK_THROWS_WITH_AS(load_configuration(file),
                       (file + ": can't be read: No such file or directory").c_str(),
                       ConfigurationError);
  CHECK_THROWS_WITH_AS(load_configuration(directory.path()),
                       (directory.path().string() + ": can't be read: Is a directory").c_str(),
                       ConfigurationError);
  std::ofstream(file) << a_group;
  CHECK(load_configuration(file).store_file == (directory.path() / "server.db").string());
  std::ofstream(file) << std::string((1 << 20) + 1, '#');
  CHECK_THROWS_WITH_AS(load_configuration(file),
                       (file + ": expected at most 1048576 bytes").c_str(), ConfigurationError);
  std::ofstream(file) << "seats = 0\n";
  CHECK_THROWS_WITH_AS(
      load_configuration(file),
      (file + ":1: seats: expected a whole number from 1 to 100000, not 0").c_str(),
      ConfigurationError);
}
