#include "serverd/configuration_summary.h"

#include <doctest/doctest.h>

#include <sstream>

using namespace lineweir::serverd;

namespace {

Configuration read(const std::string& text) {
  return read_configuration(text + "\n[[group]]\nnumber = 1\n", "/etc/lineweir/server.toml");
}

std::string described(const std::string& text) {
  std::ostringstream out;
  describe(read(text), out);
  return out.str();
}

}  // namespace

TEST_CASE("TLS is asked for beyond the loopback, unless told, and everywhere with a table [tls]") {
  const SocketAddress here{"127.0.0.1", 2001};
  const SocketAddress here_six{"::1", 2001};
  const SocketAddress all{"0.0.0.0", 2001};
  const SocketAddress all_six{"::", 2001};
  const Configuration usual = read("");
  CHECK_FALSE(needs_tls(usual, here));
  CHECK_FALSE(needs_tls(usual, here_six));
  CHECK_FALSE(needs_tls(usual, {"127.1.2.3", 2001}));
  CHECK(needs_tls(usual, all));
  CHECK(needs_tls(usual, all_six));
  CHECK(needs_tls(usual, {"192.168.1.1", 2001}));
  CHECK_FALSE(needs_tls(read("plain_text_network = true"), all));
  CHECK(needs_tls(read("[tls]"), here));
  CHECK(needs_tls(read("plain_text_network = true\n[tls]"), all));
}

TEST_CASE("Certificates are those that are named, or made beside the store") {
  CHECK(tls_files_of(read("store = \"sqlite:/var/lib/lineweir/server.db\"")).certificate ==
        "/var/lib/lineweir/server.crt");
  CHECK(tls_files_of(read("[tls]\ncertificate = \"a.crt\"\nkey = \"a.key\"")).key ==
        "/etc/lineweir/a.key");
}

TEST_CASE("A configuration is told in words") {
  CHECK(described("") ==
        "listens on 127.0.0.1:2001 in plain text\n"
        "keeps its data in /etc/lineweir/server.db\n"
        "is administered through /etc/lineweir/admin.sock\n"
        "takes 2000 seats at most, 2000 from one address\n"
        "group 1, \"Studio 1\": 10 lines, equipment of kind 1, simulated, nobody calls by "
        "himself\n");
  CHECK(described("listen = [\"[::]:2001\", \"127.0.0.1:0\"]\nmetrics = \"127.0.0.1:9100\"\n"
                  "remote_objects = \"session\"\n[[fixed_seat]]\naddress = \"10.0.0.5\"\n"
                  "user = \"Host\"\n[[group]]\nnumber = 2\nlines = 20\n"
                  "exchange = \"box:/dev/ttyUSB0\"\n[[group]]\nnumber = 3\n"
                  "calls_per_minute = 2.5") ==
        "listens on [::]:2001 by TLS, with /etc/lineweir/server.crt, made where it isn't there\n"
        "listens on 127.0.0.1:0 in plain text\n"
        "keeps its data in /etc/lineweir/server.db\n"
        "is administered through /etc/lineweir/admin.sock\n"
        "tells its figures on http://127.0.0.1:9100/metrics\n"
        "publishes remote objects on the bus of the session\n"
        "takes 2000 seats at most, 2000 from one address\n"
        "lets in Host from 10.0.0.5 without a password\n"
        "group 1, \"Studio 1\": 10 lines, equipment of kind 1, simulated, nobody calls by "
        "himself\n"
        "group 2, \"Studio 2\": 20 lines, equipment of kind 1, an interface box:/dev/ttyUSB0\n"
        "group 3, \"Studio 3\": 10 lines, equipment of kind 1, simulated, 2.5 calls a minute\n");
  CHECK(described("listen = \"0.0.0.0:2001\"\nplain_text_network = true")
            .starts_with("listens on 0.0.0.0:2001 in plain text, which others can read\n"));
}

TEST_CASE("A database is told without its password") {
  const std::string told = described("store = \"postgresql://amy:secret@db.example/studio\"");
  CHECK(told.find("keeps its data in the database 'studio' on 'db.example', as amy\n") !=
        std::string::npos);
  CHECK(told.find("secret") == std::string::npos);
}
