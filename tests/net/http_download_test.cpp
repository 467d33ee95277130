// The HTTP client against loopback peers, plain and TLS: what it sends, what it keeps, and that
// every failure leaves neither a result nor a file.

#include "net/http_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "net/http_response.h"
#include "net/loopback_server.h"
#include "net/test_system.h"
#include "platform/fake/fake_system.h"
#include "platform/fake/faulty_file_system.h"
#include "platform/fake/memory_file_system.h"
#include "platform/host/network_host.h"
#include "util/base64.h"

namespace tolva::net {
namespace {

using tolva::testing::LoopbackOptions;
using tolva::testing::LoopbackReply;
using tolva::testing::LoopbackRequest;
using tolva::testing::LoopbackServer;

std::string Ok(std::string_view body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

std::string Redirect(std::string_view location, std::string_view extra = "",
                     std::string_view code = "302 Found") {
    return "HTTP/1.1 " + std::string(code) + "\r\nLocation: " + std::string(location) + "\r\n" +
           std::string(extra) + "Content-Length: 0\r\n\r\n";
}

LoopbackOptions Tls() {
    LoopbackOptions options;
    options.tls = true;
    options.certFile = tolva::testing::TestServerCertFile();
    options.keyFile = tolva::testing::TestServerKeyFile();
    return options;
}

// The request number in a temporary file's name: the four hexadecimal digits before ".tmp".
unsigned RequestNumber(const std::string& name) {
    return name.size() < 8
               ? 0
               : static_cast<unsigned>(std::stoul(name.substr(name.size() - 8, 4), nullptr, 16));
}

LoopbackServer::Handler Always(std::string response) {
    return [response](const LoopbackRequest&) { return LoopbackReply::Of(response); };
}

class HttpDownloadTest : public ::testing::Test {
protected:
    HttpClient& Client(bool trustTestCa = true) {
        HttpClientOptions options;
        options.waitMs = 5000;
        options.fallbackFolder = "C:\\Setup\\";
        if (trustTestCa) {
            options.extraTrustedRootFile = tolva::testing::TestCaFile();
        }
        client_.emplace(Bundle(), options);
        return *client_;
    }
    std::string Content(const std::string& name) {
        auto it = files_.files.find(name);
        return it == files_.files.end() ? "<missing>" : it->second;
    }
    static std::string Url(const LoopbackServer& server, std::string_view path,
                           std::string_view scheme = "http") {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(server.port()) +
               std::string(path);
    }

    platform::Platform Bundle() {
        platform::Platform bundle;
        bundle.network = &network_;
        bundle.files = &faulty_;
        bundle.system = &system_;
        return bundle;
    }

    platform::host::HostNetwork network_;
    platform::MemoryFileSystem files_;
    platform::FaultyFileSystem faulty_{files_};
    platform::FakeSystem system_ = tolva::testing::TestSystem();
    std::optional<HttpClient> client_;
};

TEST_F(HttpDownloadTest, SendsExactRequestAndSavesBody) {
    LoopbackServer server({}, Always(Ok("payload")));
    HttpClient& client = Client();
    std::string first = client.HTTPDownload(Url(server, "/a/b.dat?x=1&y"), false);
    EXPECT_EQ(first.substr(0, first.size() - 8), "C:\\Temp\\20261209140509");
    EXPECT_EQ(Content(first), "payload");
    std::string second = client.HTTPDownload(Url(server, ""), true);
    EXPECT_EQ(RequestNumber(second), RequestNumber(first) + 1);
    EXPECT_EQ(Content(second), Ok("payload"));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].head, "GET /a/b.dat?x=1&y HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(requests[1].head, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST_F(HttpDownloadTest, SendsDecodedCredentialsAsBasicAuth) {
    const std::string expected = "Basic " + util::Base64Encode("joe:p@ss w");
    LoopbackServer server({}, [&](const LoopbackRequest& request) {
        return LoopbackReply::Of(request.Header("Authorization") == expected
                                     ? Ok("secret")
                                     : "HTTP/1.1 401 Unauthorized\r\n\r\n");
    });
    std::string url = "http://joe:p%40ss+w@127.0.0.1:" + std::to_string(server.port()) + "/dl";
    std::string file = Client().HTTPDownload(url, false);
    EXPECT_EQ(Content(file), "secret");
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].head,
              "GET /dl HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + expected + "\r\n\r\n");
    // Without credentials the server's 401 is a failure.
    EXPECT_EQ(Client().HTTPDownload(Url(server, "/dl"), false), "");
}

TEST_F(HttpDownloadTest, FollowsRedirectsWithCookie) {
    LoopbackServer server({}, [](const LoopbackRequest& request) {
        static const std::map<std::string, std::string> routes = {
            {"/a/b.dat", Redirect("/other/file.dat", "Set-Cookie: session=42\r\n")},
            {"/other/file.dat", Redirect("c.dat", "", "301 Moved Permanently")},
            {"/other/c.dat", Redirect("../up/d.dat?k=v")},
            {"/up/d.dat?k=v", Ok("arrived")},
        };
        auto it = routes.find(request.path);
        return LoopbackReply::Of(it == routes.end() ? "HTTP/1.1 404 Not Found\r\n\r\n"
                                                    : it->second);
    });
    LoopbackServer other({}, Always(Ok("before")));
    std::string before = Client().HTTPDownload(Url(other, "/"), false);
    files_.files.clear();
    std::string file = Client().HTTPDownload(Url(server, "/a/b.dat"), false);
    // Every request counts, redirects included.
    EXPECT_EQ(RequestNumber(file), RequestNumber(before) + 4);
    EXPECT_EQ(Content(file), "arrived");
    EXPECT_EQ(files_.files.size(), 1u);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    const std::string host = "Host: 127.0.0.1\r\n";
    EXPECT_EQ(requests[1].head,
              "GET /other/file.dat HTTP/1.1\r\n" + host + "Cookie: session=42\r\n\r\n");
    EXPECT_EQ(requests[2].path, "/other/c.dat");
    EXPECT_EQ(requests[3].head,
              "GET /up/d.dat?k=v HTTP/1.1\r\n" + host + "Cookie: session=42\r\n\r\n");
}

TEST_F(HttpDownloadTest, StopsAfterThirtyTwoRedirects) {
    LoopbackServer server({}, Always(Redirect("/again")));
    EXPECT_EQ(Client().HTTPDownload(Url(server, "/start"), false), "");
    EXPECT_EQ(server.RequestCount(), 33u);
    EXPECT_TRUE(files_.files.empty());

    int left = 32;
    LoopbackServer finite({}, [&](const LoopbackRequest&) {
        return LoopbackReply::Of(left-- > 0 ? Redirect("/again") : Ok("at last"));
    });
    EXPECT_EQ(Content(Client().HTTPDownload(Url(finite, "/start"), false)), "at last");
}

TEST_F(HttpDownloadTest, CredentialsStayWithTheirOrigin) {
    LoopbackServer target({}, Always(Ok("there")));
    std::string elsewhere = "http://localhost:" + std::to_string(target.port()) + "/t";
    LoopbackServer origin({}, [&](const LoopbackRequest& request) {
        if (request.path == "/same") {
            return LoopbackReply::Of(Ok("same"));
        }
        return LoopbackReply::Of(Redirect(
            request.path == "/away" ? elsewhere : Url(origin, "/same"), "Set-Cookie: c=1\r\n"));
    });
    std::string userUrlPrefix = "http://u:p@127.0.0.1:" + std::to_string(origin.port());

    EXPECT_EQ(Content(Client().HTTPDownload(userUrlPrefix + "/away", false)), "there");
    ASSERT_EQ(target.RequestCount(), 1u);
    EXPECT_EQ(target.Requests()[0].head, "GET /t HTTP/1.1\r\nHost: localhost\r\n\r\n");

    EXPECT_EQ(Content(Client().HTTPDownload(userUrlPrefix + "/here", false)), "same");
    auto requests = origin.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[2].Header("Authorization"), "");
    EXPECT_EQ(requests[2].Header("Cookie"), "c=1");
}

TEST_F(HttpDownloadTest, ChunkedBodyInAnyPieces) {
    const std::string response =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n0\r\n\r\n";
    for (bool tls : {false, true}) {
        for (size_t piece : {response.size(), size_t{1}, size_t{3}}) {
            LoopbackServer server(tls ? Tls() : LoopbackOptions{}, [&](const LoopbackRequest&) {
                return LoopbackReply::Split(response, piece, 1);
            });
            std::string file =
                Client().HTTPDownload(Url(server, "/c", tls ? "https" : "http"), false);
            EXPECT_EQ(Content(file), "hello") << "tls " << tls << ", pieces of " << piece;
        }
    }
}

TEST_F(HttpDownloadTest, BodiesThatEndEarly) {
    struct Case {
        const char* what;
        std::string response;
        const char* kept;  // nullptr: the download fails
    } cases[] = {
        {"short Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n012345", nullptr},
        {"until close", "HTTP/1.1 200 OK\r\n\r\npartial", "partial"},
        {"chunked cut off in a chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n9\r\nde", nullptr},
        {"chunked cut off before the last chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", nullptr},
        {"empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", nullptr},
        {"no body at all", "HTTP/1.1 200 OK\r\n\r\n", nullptr},
        {"head never ends", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", nullptr},
    };
    for (const Case& c : cases) {
        LoopbackServer server({}, Always(c.response));
        std::string file = Client().HTTPDownload(Url(server, "/x"), false);
        if (c.kept == nullptr) {
            EXPECT_EQ(file, "") << c.what;
            EXPECT_TRUE(files_.files.empty()) << c.what;
        } else {
            EXPECT_EQ(Content(file), c.kept) << c.what;
        }
        files_.files.clear();
    }
}

TEST_F(HttpDownloadTest, FailuresLeaveNothing) {
    std::string bigHead = "HTTP/1.1 200 OK\r\n";
    while (bigHead.size() <= kMaxHeadSize) {
        bigHead += "X-Filler: " + std::string(200, 'f') + "\r\n";
    }
    struct Case {
        const char* what;
        std::string response;
    } cases[] = {
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot"},
        {"404 whose reason holds 200", "HTTP/1.1 404 Not in 200 places\r\n\r\nnot"},
        {"2000", "HTTP/1.1 2000 OK\r\nContent-Length: 3\r\n\r\nnot"},
        {"no version", "xyz 200 OK\r\nContent-Length: 3\r\n\r\nnot"},
        {"500", "HTTP/1.1 500 Oops\r\n\r\nbody"},
        {"302 without location", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n"},
        {"endless head", bigHead},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: many\r\n\r\nbody"},
        {"chunk size past 63 bits",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000000\r\nabc"},
        {"bad chunk end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n"},
        {"garbage", "garbage"},
    };
    for (const Case& c : cases) {
        LoopbackServer server({}, Always(c.response));
        EXPECT_EQ(Client().HTTPDownload(Url(server, "/x"), false), "") << c.what;
        EXPECT_TRUE(files_.files.empty()) << c.what;
    }
}

TEST_F(HttpDownloadTest, PeerThatStallsFails) {
    HttpClientOptions options;
    options.waitMs = 200;
    HttpClient client(network_, files_, system_, options);
    struct Case {
        const char* what;
        LoopbackReply reply;
    } cases[] = {
        {"silent", LoopbackReply{{Ok("late")}, 0, nullptr, 1000}},
        {"stalls in a sized body", LoopbackReply::Split(Ok("0123456789"), 40, 1000)},
        {"stalls in a body read until close",
         LoopbackReply{{"HTTP/1.1 200 OK\r\n\r\npartial", "rest"}, 1000}},
        {"stalls in a chunked body",
         LoopbackReply{
             {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", "0\r\n\r\n"},
             1000}},
    };
    for (const Case& c : cases) {
        LoopbackServer server({}, [&](const LoopbackRequest&) { return c.reply; });
        EXPECT_EQ(client.HTTPDownload(Url(server, "/x"), false), "") << c.what;
        EXPECT_TRUE(files_.files.empty()) << c.what;
    }
}

TEST_F(HttpDownloadTest, OneDeadlineForTheWholeDownload) {
    // Each peer keeps every single wait short, but needs far longer than the deadline in all.
    LoopbackOptions lateHandshake = Tls();
    lateHandshake.handshakeDelayMs = 4000;
    const std::string body(60, 'b');
    struct Case {
        const char* what;
        LoopbackOptions options;
        LoopbackReply reply;
        const char* scheme;
    } cases[] = {
        {"TLS handshake answered late", lateHandshake, LoopbackReply::Of(Ok("x")), "https"},
        {"body trickles in", {}, LoopbackReply::Split(Ok(body), 1, 60), "http"},
        {"TLS records trickle in", Tls(), LoopbackReply{{Ok(body)}, 0, nullptr, 0, false, 40},
         "https"},
        {"redirects add up", {}, LoopbackReply{{Redirect("/again")}, 0, nullptr, 400}, "http"},
    };
    HttpClientOptions options;
    options.waitMs = 3000;
    options.deadlineMs = 1000;
    options.extraTrustedRootFile = tolva::testing::TestCaFile();
    HttpClient client(network_, files_, system_, options);
    for (const Case& c : cases) {
        LoopbackServer server(c.options, [&](const LoopbackRequest&) { return c.reply; });
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.HTTPDownload(Url(server, "/x", c.scheme), false), "") << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000))
            << c.what;
        EXPECT_TRUE(files_.files.empty()) << c.what;
    }
}

TEST_F(HttpDownloadTest, BodyBeyondTheLimitFails) {
    const std::string body(100, 'x');
    struct Case {
        const char* what;
        std::string response;
        uint64_t limit;
        bool kept;
    } cases[] = {
        {"sized, at the limit", Ok(body), 100, true},
        {"sized, one byte over", Ok(body), 99, false},
        {"until close, at the limit", "HTTP/1.1 200 OK\r\n\r\n" + body, 100, true},
        {"until close, one byte over", "HTTP/1.1 200 OK\r\n\r\n" + body, 99, false},
        {"chunked, one byte over",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n64\r\n" + body + "\r\n0\r\n\r\n", 99,
         false},
    };
    for (const Case& c : cases) {
        LoopbackServer server({}, Always(c.response));
        std::string file = Client().HTTPDownload(Url(server, "/x"), false, c.limit);
        EXPECT_EQ(file != "", c.kept) << c.what;
        EXPECT_EQ(files_.files.size(), c.kept ? 1u : 0u) << c.what;
        files_.files.clear();
    }
}

TEST_F(HttpDownloadTest, TlsStreamCutOffWithoutCloseNotifyFails) {
    const std::string untilClose = "HTTP/1.1 200 OK\r\n\r\nall of it";
    for (bool notify : {true, false}) {
        LoopbackServer server(Tls(), [&](const LoopbackRequest&) {
            LoopbackReply reply = LoopbackReply::Of(untilClose);
            reply.closeWithoutNotify = !notify;
            return reply;
        });
        std::string file = Client().HTTPDownload(Url(server, "/x", "https"), false);
        if (notify) {
            EXPECT_EQ(Content(file), "all of it");
        } else {
            EXPECT_EQ(file, "");
            EXPECT_TRUE(files_.files.empty());
        }
        files_.files.clear();
    }
    // A sized body is complete before the connection ends, however it ends.
    LoopbackServer sized(Tls(), [](const LoopbackRequest&) {
        LoopbackReply reply = LoopbackReply::Of(Ok("sized"));
        reply.closeWithoutNotify = true;
        return reply;
    });
    EXPECT_EQ(Content(Client().HTTPDownload(Url(sized, "/x", "https"), false)), "sized");
}

TEST_F(HttpDownloadTest, WriteFailureLeavesNothing) {
    LoopbackServer server({}, Always(Ok("payload")));
    faulty_.FillTheDisk();
    EXPECT_EQ(Client().HTTPDownload(Url(server, "/x"), false), "");
    EXPECT_TRUE(files_.files.empty());
}

TEST_F(HttpDownloadTest, RefusesBeforeSending) {
    LoopbackServer server({}, Always(Ok("payload")));
    uint16_t refusedPort = 0;
    {
        LoopbackServer gone({}, Always(""));
        refusedPort = gone.port();
    }
    for (std::string url : {
             Url(server, "/a\r\nX-Evil: 1"),
             Url(server, "/a\nb"),
             "http://127.0.0.1:" + std::to_string(refusedPort) + "/",
             std::string("http://127.0.0.1:99999/"),
         }) {
        EXPECT_EQ(Client().HTTPDownload(url, false), "") << url;
    }
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(files_.files.empty());
}

TEST_F(HttpDownloadTest, TlsPeersAreVerified) {
    LoopbackServer server(Tls(), Always(Ok("over tls")));
    std::string port = std::to_string(server.port());
    HttpClient& client = Client();
    EXPECT_EQ(Content(client.HTTPDownload("https://localhost:" + port + "/f", false)), "over tls");
    EXPECT_EQ(Content(client.HTTPDownload("HTTPS://127.0.0.1:" + port + "/f", false)), "over tls");
    // Not trusted without the test CA; not the name in the certificate.
    EXPECT_EQ(Client(false).HTTPDownload("https://localhost:" + port + "/f", false), "");
    // A plain peer does not speak TLS.
    LoopbackOptions speaker;
    speaker.speakFirst = true;
    LoopbackServer plain(speaker, Always(Ok("plain")));
    EXPECT_EQ(Client().HTTPDownload(Url(plain, "/f", "https"), false), "");
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(files_.files.size(), 2u);
}

TEST_F(HttpDownloadTest, RefusesRedirectFromTlsToPlain) {
    LoopbackServer plain({}, Always(Ok("downgraded")));
    LoopbackServer secure(Tls(), Always(Redirect(Url(plain, "/p"))));
    EXPECT_EQ(
        Client().HTTPDownload("https://localhost:" + std::to_string(secure.port()) + "/s", false),
        "");
    EXPECT_EQ(secure.RequestCount(), 1u);
    EXPECT_EQ(plain.RequestCount(), 0u);
    // Relative redirects keep TLS.
    LoopbackServer relative(Tls(), [](const LoopbackRequest& request) {
        return LoopbackReply::Of(request.path == "/s" ? Redirect("t") : Ok("kept tls"));
    });
    EXPECT_EQ(Content(Client().HTTPDownload(
                  "https://localhost:" + std::to_string(relative.port()) + "/s", false)),
              "kept tls");
}

TEST_F(HttpDownloadTest, ConnectsToBracketedIpv6) {
    LoopbackOptions options;
    options.ipv6 = true;
    LoopbackServer server(options, Always(Ok("six")));
    if (!server.ok()) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    std::string file =
        Client().HTTPDownload("http://[::1]:" + std::to_string(server.port()) + "/v6", false);
    EXPECT_EQ(Content(file), "six");
    EXPECT_EQ(server.Requests()[0].head, "GET /v6 HTTP/1.1\r\nHost: [::1]\r\n\r\n");
}

TEST_F(HttpDownloadTest, TwoClientsInTheSameSecondNeverShareAName) {
    LoopbackServer server({}, Always(Ok("x")));
    HttpClient first(network_, files_, system_);
    HttpClient second(network_, files_, system_);
    std::string a = first.HTTPDownload(Url(server, "/"), false);
    std::string b = second.HTTPDownload(Url(server, "/"), false);
    ASSERT_NE(a, "");
    ASSERT_NE(b, "");
    EXPECT_NE(a, b);
    EXPECT_EQ(files_.files.size(), 2u);
}

TEST_F(HttpDownloadTest, TempFileNames) {
    platform::LocalTime t{2026, 12, 9, 14, 5, 9, 0, 3};
    EXPECT_EQ(TempFileBaseName(t, 3), "202612091405090003.tmp");
    EXPECT_EQ(TempFileBaseName(t, 0xABC),
              "20261209140509"
              "0ABC.tmp");
    EXPECT_EQ(TempFileBaseName(t, 0x12345),
              "20261209140509"
              "1234.tmp");

    LoopbackServer server({}, Always(Ok("x")));
    system_.SetTempFolder("");
    std::string file = Client().HTTPDownload(Url(server, "/"), false);
    EXPECT_EQ(file.substr(0, file.size() - 8), "C:\\Setup\\20261209140509");
    EXPECT_EQ(Content(file), "x");
}

}  // namespace
}  // namespace tolva::net
