/*
 * Checks which links may be opened and that both link services keep to that rule. The table puts
 * URLs straight to IsOpenableUrl(), which also gives a reason for each refusal. The fixture gives
 * DesktopLinks a launcher that only records what it is handed, so a refused link shows as an empty
 * list together with a warning. The last test holds the fake to the same rule, so that tests built
 * on it refuse what the desktop would refuse.
 */
#include "engine/platform/links.h"
#include "tests/support/engine_test.h"

#include <string>
#include <vector>

namespace {

TEST(Links, OnlyHttpAndHttpsLinksWithAHostAreOpenable) {
    struct Row {
        const char* url;
        bool openable;
        const char* why;
    };
    const Row rows[] = {
        {"https://play.google.com/store/apps/details?id=com.example.coachbus", true, "a store page"},
        {"http://example.com", true, "plain http"},
        {"HTTPS://EXAMPLE.COM/", true, "schemes are case-insensitive"},
        {"file:///etc/passwd", false, "a local file"},
        {"javascript:alert(1)", false, "script"},
        {"market://details?id=com.example", false, "another app's scheme"},
        {"intent://scan/#Intent;scheme=zxing;end", false, "an intent"},
        {"example.com/page", false, "no scheme"},
        {"https:example.com", false, "no //"},
        {"https://", false, "no host"},
        {"https:///path", false, "an empty host"},
        {"https://example.com/a b", false, "a space"},
        {"https://example.com/\n--help", false, "a control character"},
        {"", false, "empty"},
    };
    for (const Row& row : rows) {
        std::string reason;
        EXPECT_EQ(engine::IsOpenableUrl(row.url, &reason), row.openable) << row.why << ": " << row.url;
        // The reason is filled exactly when the link is refused. The string is new for each row,
        // so no earlier reason can linger.
        EXPECT_EQ(reason.empty(), row.openable) << row.why;
    }
}

class LinksTest : public enginetest::EngineTest {
protected:
    LinksTest()
        : links(world().Logger(), [this](const std::string& url) {
              launched.push_back(url);
              return true;
          }) {}

    // Declared ahead of links: members are destroyed in reverse order, so the list outlives the
    // launcher that appends to it.
    std::vector<std::string> launched;
    engine::DesktopLinks links;
};

TEST_F(LinksTest, LinkWithAnotherSchemeIsRefusedAndLogged) {
    EXPECT_FALSE(links.OpenUrl("file:///home/player/.ssh/id_rsa"));
    EXPECT_TRUE(launched.empty()) << "nothing is started for a refused link";
    ASSERT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(LogContains("links: refused to open \"file:///home/player/.ssh/id_rsa\": only http and https "
                            "links are opened"));
}

TEST_F(LinksTest, HttpsLinkIsHandedOverAsItStands) {
    // The characters ; & and $( ) mean something to a shell. The link has to reach the launcher as
    // one string, unsplit and unescaped.
    const std::string url = "https://example.com/search?q=a;b&c=$(reboot)";
    EXPECT_TRUE(links.OpenUrl(url));
    EXPECT_EQ(launched, std::vector<std::string>{url});
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 0);
}

TEST_F(LinksTest, TheDoubleRefusesWhatTheDesktopOneRefuses) {
    engine::FakeLinks fake(world().Logger());
    EXPECT_TRUE(fake.OpenUrl("https://example.com/maker"));
    EXPECT_FALSE(fake.OpenUrl("ftp://example.com/file"));
    EXPECT_EQ(fake.Opened(), std::vector<std::string>{"https://example.com/maker"});
    EXPECT_EQ(fake.Refused(), std::vector<std::string>{"ftp://example.com/file"});
    // The one warning belongs to the ftp link; the accepted link logs none.
    EXPECT_EQ(log().CountLevel(engine::LogLevel::Warning), 1);
}

} // namespace
