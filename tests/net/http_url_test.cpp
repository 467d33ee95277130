// URL splitting, decoding and redirect targets of the HTTP client.

#include "net/http_url.h"

#include <gtest/gtest.h>

namespace tolva::net {
namespace {

TEST(HttpUrl, Splits) {
    struct Case {
        const char* url;
        bool tls;
        const char* hostAsWritten;
        const char* host;
        uint16_t port;
        const char* path;
        const char* user;
        const char* password;
    } cases[] = {
        {"http://example.test/a/b.dat?x=1", false, "example.test", "example.test", 80,
         "/a/b.dat?x=1", "", ""},
        {"https://example.test:8443/f", true, "example.test", "example.test", 8443, "/f", "", ""},
        {"HTTPS://example.test", true, "example.test", "example.test", 443, "/", "", ""},
        {"http://10.0.0.1:8080", false, "10.0.0.1", "10.0.0.1", 8080, "/", "", ""},
        {"http://[::1]:81/x", false, "[::1]", "::1", 81, "/x", "", ""},
        {"https://[fe80::2]/", true, "[fe80::2]", "fe80::2", 443, "/", "", ""},
        // Credentials: before the last "@", split at ":", trimmed, decoded when escaped.
        {"http://joe:p%40ss%2Bw@host.test/dl", false, "host.test", "host.test", 80, "/dl", "joe",
         "p@ss+w"},
        {"http://a b:c+d@h/", false, "h", "h", 80, "/", "a b", "c+d"},
        {"http://u%20x:pw:extra@h/", false, "h", "h", 80, "/", "u x", "pw"},
        {"http://me@you@h/", false, "h", "h", 80, "/", "me@you", ""},
        // "https://" anywhere switches TLS on, even in the query of a plain URL.
        {"http://h/go?to=https://other", true, "h", "h", 443, "/go?to=https://other", "", ""},
        {"http://h%2Dx/", false, "h%2Dx", "h-x", 80, "/", "", ""},
    };
    for (const Case& c : cases) {
        HttpUrl parts;
        ASSERT_TRUE(SplitHttpUrl(c.url, parts)) << c.url;
        EXPECT_EQ(parts.tls, c.tls) << c.url;
        EXPECT_EQ(parts.hostAsWritten, c.hostAsWritten) << c.url;
        EXPECT_EQ(parts.host, c.host) << c.url;
        EXPECT_EQ(parts.port, c.port) << c.url;
        EXPECT_EQ(parts.path, c.path) << c.url;
        EXPECT_EQ(parts.user, c.user) << c.url;
        EXPECT_EQ(parts.password, c.password) << c.url;
    }
}

TEST(HttpUrl, RefusesUrlsThatCannotBeRequested) {
    for (const char* url : {
             "http://h/a\r\nX-Injected: 1",  // would split the request
             "http://h/a\nb",
             "http://h/\x7f",
             "http://h\t/",
             "http:///path",  // no host
             "http://h:/",
             "http://h:0/",
             "http://h:65536/",
             "http://h:8o/",
             "http://[::1/",
             "http://[::1]x/",
             "http://u:p@/",
         }) {
        HttpUrl parts;
        EXPECT_FALSE(SplitHttpUrl(url, parts)) << url;
    }
}

TEST(HttpUrl, Decodes) {
    EXPECT_EQ(UrlDecode("a+b%41%4a%zz%4%"), "a bAJ%zz%4%");
    EXPECT_EQ(UrlDecode("%0d%0A"), "\r\n");
}

TEST(HttpUrl, ResolvesRedirects) {
    HttpUrl plain;
    ASSERT_TRUE(SplitHttpUrl("http://host.test:8080/a/b.dat?q=1", plain));
    HttpUrl secure;
    ASSERT_TRUE(SplitHttpUrl("https://[::1]/dir/sub/f", secure));
    struct Case {
        const HttpUrl* from;
        const char* location;
        const char* next;
    } cases[] = {
        {&plain, "/other/file.dat", "http://host.test:8080/other/file.dat"},
        {&plain, "c.dat", "http://host.test:8080/a/c.dat"},
        {&plain, "c.dat?z=2", "http://host.test:8080/a/c.dat?z=2"},
        {&plain, "../up.dat", "http://host.test:8080/up.dat"},
        {&plain, "../../../top", "http://host.test:8080/top"},
        {&plain, "/x/y/../z?p=../q", "http://host.test:8080/x/z?p=../q"},
        {&plain, "x/..", "http://host.test:8080/a/"},
        {&plain, "ftp://elsewhere/f", "ftp://elsewhere/f"},
        {&secure, "g", "https://[::1]:443/dir/sub/g"},
        {&secure, "../g", "https://[::1]:443/dir/g"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveRedirect(*c.from, c.location), c.next) << c.location;
    }
}

TEST(HttpUrl, SameOriginComparesSchemeHostAndPort) {
    auto parse = [](const char* url) {
        HttpUrl parts;
        EXPECT_TRUE(SplitHttpUrl(url, parts)) << url;
        return parts;
    };
    HttpUrl base = parse("http://Host.test/a");
    EXPECT_TRUE(SameOrigin(base, parse("http://host.TEST:80/b")));
    EXPECT_FALSE(SameOrigin(base, parse("http://other.test/a")));
    EXPECT_FALSE(SameOrigin(base, parse("http://host.test:81/a")));
    EXPECT_FALSE(SameOrigin(base, parse("https://host.test:80/a")));
}

}  // namespace
}  // namespace tolva::net
