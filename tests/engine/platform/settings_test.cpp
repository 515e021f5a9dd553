/*
 * Checks how settings are read from JSON, from a text with ParseSettings and from disk with
 * LoadSettingsFile. Both fill a Settings the caller already holds, return whether it worked and
 * describe a failure in `error`. Keys absent from the JSON leave their fields as they were, and a
 * refused text must leave the settings untouched, so the reader cannot apply values as it meets
 * them.
 */
#include "engine/platform/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Settings, TheShippedFileHoldsTheSampleTestUnits) {
    engine::Settings settings;
    std::string error;
    ASSERT_TRUE(engine::LoadSettingsFile(std::string(BUSGAME_DATA_DIR) + "/settings.json", settings, error))
        << error;
    EXPECT_EQ(settings.ads.bannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(settings.ads.interId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(settings.ads.rewardVideoId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(settings.ads.rewardInterId, "ca-app-pub-3940256099942544/5354046379");
    EXPECT_EQ(settings.ads.testDeviceId.size(), 16u);
    EXPECT_FALSE(settings.ads.keyword.empty());
    for (const std::string* link : {&settings.links.storePage, &settings.links.makerPage,
                                    &settings.links.developerPage, &settings.links.otherGameStorePage}) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(link->rfind("https://", 0), 0u) << *link;
    }
}

TEST(Settings, MissingKeysKeepTheirDefaults) {
    engine::Settings settings;
    // Set before parsing, to show that a missing key keeps the value already in the struct. The
    // unknown top-level "audio" section is accepted too, unlike an unknown key inside "links" in
    // the next test.
    settings.links.makerPage = "https://example.com/maker";
    std::string error;
    ASSERT_TRUE(
        engine::ParseSettings(R"({"links": {"storePage": "https://example.com/store"}, "audio": {"x": 1}})",
                              "settings.json", settings, error))
        << error;
    EXPECT_EQ(settings.links.storePage, "https://example.com/store");
    EXPECT_EQ(settings.links.makerPage, "https://example.com/maker");
    EXPECT_EQ(settings.productName, "busgame");
}

TEST(Settings, BadFilesAreRefusedWithWhereAndWhatAndChangeNothing) {
    struct Row {
        const char* text;
        const char* error;
    };
    // The first row puts a valid productName ahead of the fault; finding "busgame" afterwards
    // proves that the good part was not applied either.
    const Row rows[] = {
        {R"({"productName": "Coach", "links": {"storePage": 7}})",
         "data/settings.json: \"links.storePage\": expected a string, found a number"},
        {R"({"links": {"storePgae": "https://example.com"}})",
         "data/settings.json: \"links.storePgae\": unknown key"},
        {R"({"ads": []})", "data/settings.json: \"ads\": expected an object, found an array"},
        {R"({"productName": null})", "data/settings.json: \"productName\": expected a string, found null"},
        {R"([1, 2])", "data/settings.json: expected an object at the top, found an array"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        engine::Settings settings;
        std::string error;
        EXPECT_FALSE(engine::ParseSettings(row.text, "data/settings.json", settings, error)) << row.text;
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(settings.productName, "busgame") << "nothing applied from a refused file";
    }

    engine::Settings settings;
    std::string error;
    // The text stops in the middle of a string. Only the start of the message is compared, which
    // leaves the wording of the details open.
    EXPECT_FALSE(engine::ParseSettings(R"({"links": {"storePage": "https://exa)", "data/settings.json",
                                       settings, error));
    EXPECT_EQ(error.rfind("data/settings.json: not valid JSON", 0), 0u) << error;
    EXPECT_FALSE(engine::LoadSettingsFile("/nonexistent/settings.json", settings, error));
    EXPECT_EQ(error, "/nonexistent/settings.json: cannot be read (No such file or directory)");
}

} // namespace
