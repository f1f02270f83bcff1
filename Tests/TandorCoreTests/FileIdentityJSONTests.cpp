/*
 * Checks how a FileIdentity goes to and from JSON in two ways: as a value of its own through
 * nlohmann's conversions, and as members merged into another object through
 * FileIdentityJSON::addMembers and fromMembers. The device and inode numbers are written as plain
 * unsigned numbers, up to UINT64_MAX. A reader takes both members or neither, and the optional
 * look (itemSize, itemModified) and volume travel with them. Every malformed form tested ends in
 * DecodingError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/JSONDecoding.hpp"

namespace tandor {
namespace {

TEST(FileIdentityJSON, WritesBothMembersAsPlainUnsignedNumbers) {
    const FileIdentity identity{UINT64_MAX, 42};
    // UINT64_MAX comes out as its full decimal value, not as a negative or floating number. The
    // keys come out sorted because nlohmann::json objects order their keys.
    EXPECT_EQ(nlohmann::json(identity).dump(), R"({"device":18446744073709551615,"inode":42})");

    nlohmann::json present = {{"id", 1}};
    // addMembers keeps the object's existing members. Given nullopt, it adds nothing at all.
    FileIdentityJSON::addMembers(present, identity);
    EXPECT_EQ(present.dump(), R"({"device":18446744073709551615,"id":1,"inode":42})");
    nlohmann::json absent = {{"id", 1}};
    FileIdentityJSON::addMembers(absent, std::nullopt);
    EXPECT_EQ(absent.dump(), R"({"id":1})");
}

// Each text is read as an object's own members and as a value of its own,
// which must hold both members.
TEST(FileIdentityJSON, ReadsBothMembersOrNoneAndRefusesAnyOtherForm) {
    struct Case {
        const char* text;
        bool decodes;
        std::optional<FileIdentity> identity;
    };
    // Only the first four texts decode as members: two give an identity, and two give nullopt
    // because neither member is there or both are null. As a value of its own, only a text that
    // yields an identity succeeds, so even the nullopt members cases throw.
    const Case cases[] = {
        {R"({"device":2049,"inode":131})", true, FileIdentity{2049, 131}},
        {R"({"device":18446744073709551615,"inode":0})", true, FileIdentity{UINT64_MAX, 0}},
        {R"({"name":"a"})", true, std::nullopt},
        {R"({"device":null,"inode":null})", true, std::nullopt},
        {R"({"device":2049})", false, std::nullopt},
        {R"({"inode":131})", false, std::nullopt},
        {R"({"device":null,"inode":131})", false, std::nullopt},
        {R"({"device":-1,"inode":131})", false, std::nullopt},
        {R"({"device":18446744073709551616,"inode":131})", false, std::nullopt},
        {R"({"device":2049.5,"inode":131})", false, std::nullopt},
        {R"({"device":"2049","inode":131})", false, std::nullopt},
    };
    for (const auto& [text, decodes, identity] : cases) {
        const auto json = nlohmann::json::parse(text);
        if (decodes) {
            EXPECT_EQ(FileIdentityJSON::fromMembers(json), identity) << text;
        } else {
            EXPECT_THROW(FileIdentityJSON::fromMembers(json), DecodingError) << text;
        }
        if (identity) {
            EXPECT_EQ(json.get<FileIdentity>(), *identity) << text;
        } else {
            EXPECT_THROW(json.get<FileIdentity>(), DecodingError) << text;
        }
    }
    // An array of two numbers is still not an object with named members, so it is refused.
    EXPECT_THROW(nlohmann::json::parse("[2049,131]").get<FileIdentity>(), DecodingError);
}

// The look goes with the numbers, both of its members or neither.
TEST(FileIdentityJSON, KeepsTheLookWithTheNumbers) {
    // The look {12, -1'500'000'000} is written as itemSize 12 and itemModified -1500000000, so a
    // negative itemModified has to survive the round trip.
    const FileIdentity identity{2049, 131, FileIdentity::Look{12, -1'500'000'000}};
    const auto written = nlohmann::json(identity);
    EXPECT_EQ(written.dump(),
              R"({"device":2049,"inode":131,"itemModified":-1500000000,"itemSize":12})");
    EXPECT_EQ(written.get<FileIdentity>().look, identity.look);
    EXPECT_EQ(FileIdentityJSON::fromMembers(written)->look, identity.look);
    // Each of these texts holds only one look member, or holds both with itemSize as a string, and
    // each one throws.
    for (const char* text : {R"({"device":2049,"inode":131,"itemSize":12})",
                             R"({"device":2049,"inode":131,"itemModified":5})",
                             R"({"device":2049,"inode":131,"itemModified":5,"itemSize":"12"})"}) {
        EXPECT_THROW(FileIdentityJSON::fromMembers(nlohmann::json::parse(text)), DecodingError)
            << text;
    }
}

// The file system's identity goes with the numbers; an identity written
// before it was kept reads without it.
TEST(FileIdentityJSON, KeepsTheVolumeWithTheNumbers) {
    // The volume number is written like device and inode, so UINT64_MAX comes out as a plain
    // unsigned number.
    const FileIdentity identity{2049, 131, std::nullopt, VolumeIdentity{UINT64_MAX}};
    const auto written = nlohmann::json(identity);
    EXPECT_EQ(written.dump(), R"({"device":2049,"inode":131,"volume":18446744073709551615})");
    EXPECT_EQ(written.get<FileIdentity>().volume, identity.volume);
    EXPECT_EQ(FileIdentityJSON::fromMembers(written)->volume, identity.volume);
    // A text with no volume member still reads, with volume left as nullopt.
    EXPECT_EQ(nlohmann::json::parse(R"({"device":2049,"inode":131})").get<FileIdentity>().volume,
              std::nullopt);
    for (const char* text : {R"({"device":2049,"inode":131,"volume":-1})",
                             R"({"device":2049,"inode":131,"volume":"5"})"}) {
        EXPECT_THROW(FileIdentityJSON::fromMembers(nlohmann::json::parse(text)), DecodingError)
            << text;
    }
}

}  // namespace
}  // namespace tandor
