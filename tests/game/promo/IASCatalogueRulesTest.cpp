// The catalogue's text rules: slot ids, addresses, the server's JSON and the stored copy.
#include <gtest/gtest.h>

#include "engine/util/Base64.h"
#include "game/promo/AdvertUrls.h"
#include "game/promo/IASDataCodec.h"
#include "game/promo/JsonFileData.h"
#include "game/promo/SlotId.h"

namespace promo::test {
namespace {

// The number is taken from the digits and the advert from the letters, with everything else
// ignored. That is why a path-like id still comes out as 1 and 'a', while two letters or none give
// BadChar. A missing number, or one too large for an int, gives BadInt.
TEST(SlotId, DigitsGiveTheShapeAndOneLetterTheAdvert) {
    struct Case {
        std::string id;
        SlotId::Status status;
        int slotInt;
        char16_t slotChar;
    } cases[] = {
        {"1a", SlotId::Status::Ok, 1, u'a'},
        {"2b", SlotId::Status::Ok, 2, u'b'},
        {"12a", SlotId::Status::Ok, 12, u'a'},  // a shape that does not exist: the caller stops
        {"1ab", SlotId::Status::BadChar, 1, 0},
        {"1", SlotId::Status::BadChar, 1, 0},
        {"a", SlotId::Status::BadInt, 0, 0},
        {"", SlotId::Status::BadInt, 0, 0},
        {"99999999999a", SlotId::Status::BadInt, 0, 0},
        // Nothing but the digits and the letter is taken, so no other text reaches a name.
        {"1/../a", SlotId::Status::Ok, 1, u'a'},
    };
    for (const Case& c : cases) {
        SlotId id = SplitSlotId(c.id);
        EXPECT_EQ(id.status, c.status) << c.id;
        // The number and letter are compared only for Ok, so the values in the failing rows are
        // placeholders that no check reads.
        if (c.status == SlotId::Status::Ok) {
            EXPECT_EQ(id.slotInt, c.slotInt) << c.id;
            EXPECT_EQ(id.slotChar, c.slotChar) << c.id;
        }
    }
}

// Covers three text rules that turn catalogue addresses into package names, file extensions and
// fetchable links.
TEST(AdvertUrls, PackageNamesExtensionsAndHttps) {
    struct PackageCase {
        std::string url, package;
    } packages[] = {
        {"https://play.google.com/store/apps/details?id=com.x.y&hl=en", "com.x.y"},
        {"https://play.google.com/store/apps/details?hl=en&id=com.x.y", "com.x.y"},
        {"https://play.google.com/store/apps/details?id=com.x.y?ref=1", "com.x.y"},
        {"https://play.google.com/store/apps/details?pid=com.x.y", ""},
        {"https://play.google.com/store/apps/details", ""},
    };
    // The id parameter counts wherever it stands in the query and ends at the next '&' or at a
    // stray second '?'. A parameter whose name merely ends in "id", such as pid, must not match.
    for (const auto& c : packages) EXPECT_EQ(GooglePlayPackageName(c.url), c.package) << c.url;

    struct ExtensionCase {
        std::string url, extension;
    } extensions[] = {
        {"https://s/uploads/adverts/a.png", ".png"},
        {"https://s/uploads/adverts/a.JPG?v=2", ".jpg"},
        {"https://s/uploads/adverts/a.jpeg", ".jpg"},
        {"https://s/uploads/adverts/a.gif", ".png"},
        {"https://s/uploads/adverts/a", ".png"},
        {"https://s/uploads/adverts/a.png/../../x.sh", ".png"},
        {"https://s/a.jpg.d/b", ".png"},
    };
    // Only .png and .jpg can come out. Case is folded, jpeg becomes .jpg, the query is ignored,
    // and an unknown or absent extension falls back to .png. A .jpg in a directory name does not
    // count, as the last row shows.
    for (const auto& c : extensions) EXPECT_EQ(ImageExtension(c.url), c.extension) << c.url;

    // Both occurrences change, including the one inside the query, so this is a replacement over
    // the whole text and not just of the leading scheme.
    EXPECT_EQ(ToHttps("http://a/b?u=http://c"), "https://a/b?u=https://c");
    EXPECT_TRUE(IsFetchableUrl("https://a/b.png"));
    EXPECT_FALSE(IsFetchableUrl("ftp://a/b.png"));
    // The https scheme alone is not enough; a host has to follow it.
    EXPECT_FALSE(IsFetchableUrl("https:///b.png"));
}

// Web links must use https and have a host that equals a listed one or is a subdomain of it,
// compared without regard to case. A longer name that merely contains or ends with the same
// letters fails, as does a listed name placed before '@', where the real host comes after. The two
// store app schemes pass without a web host.
TEST(AdvertUrls, StorePagesOpenOnlyOnTheStoresAndThePublishersHosts) {
    std::vector<std::string> hosts = StoreHosts();
    hosts.push_back("quartogames.com");
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.x", true},
        {"https://PLAY.google.com/store/apps/details?id=com.x", true},
        {"https://www.amazon.com/gp/mas/dl/android?p=com.x", true},
        {"https://www.quartogames.com/games", true},
        {"market://details?id=com.x", true},
        {"amzn://apps/android?p=com.x", true},
        {"http://play.google.com/store/apps/details?id=com.x", false},
        {"https://play.google.com.evil.example/x", false},
        {"https://evilplay.google.com.example/x", false},
        {"https://play.google.com@evil.example/x", false},
        {"https://notquartogames.com/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableStoreUrl(c.url, hosts), c.opens) << c.url;
}

// Separates a JSON null (Absent) from an object without usable slots (NoSlots) and from text of
// the wrong form (Invalid). A field of the wrong type makes the whole catalogue Invalid, and so
// does an adid beyond the int range such as 99999999999. A null slotid does not.
TEST(CatalogueParse, EachKindOfAnswer) {
    using S = CatalogueParse::Status;
    struct Case {
        std::string body;
        S status;
        size_t slots;
    } cases[] = {
        {R"({"slots":[{"slotid":"1a","adid":7,"updatetime":1700000000000,"active":true,)"
         R"("adurl":"u","imgurl":"i","animated_imgurl":""}]})",
         S::Ok, 1},
        {R"({"slots":[{"slotid":null,"adid":7}]})", S::Ok, 1},  // reported per entry
        {"null", S::Absent, 0},
        {"{}", S::NoSlots, 0},
        {R"({"slots":[]})", S::NoSlots, 0},
        {R"({"slots":null})", S::NoSlots, 0},
        {"{\"slots\":[", S::Invalid, 0},
        {"not json", S::Invalid, 0},
        {"[1,2]", S::Invalid, 0},
        {R"({"slots":{"slotid":"1a"}})", S::Invalid, 0},
        {R"({"slots":[{"adid":"seven"}]})", S::Invalid, 0},
        {R"({"slots":[{"adid":99999999999}]})", S::Invalid, 0},
        {R"({"slots":[{"active":"yes"}]})", S::Invalid, 0},
        {R"({"slots":[{"slotid":5}]})", S::Invalid, 0},
        {R"({"slots":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]})", S::Invalid, 0},
    };
    for (const Case& c : cases) {
        CatalogueParse parsed = ParseCatalogue(c.body);
        EXPECT_EQ(parsed.status, c.status) << c.body;
        // Checked for failures too: a parse that stops midway must not hand back the slots it had
        // read so far.
        EXPECT_EQ(parsed.data.slots.size(), c.slots) << c.body;
        if (c.status == S::Invalid) EXPECT_FALSE(parsed.message.empty()) << c.body;
    }
    // The checks below pick rows by index, so the full entry has to stay first in the table and
    // the null slotid second.
    CatalogueParse parsed = ParseCatalogue(cases[0].body);
    const JsonSlotData& slot = parsed.data.slots[0];
    EXPECT_EQ(slot.slotid, "1a");
    EXPECT_EQ(slot.adid, 7);
    // This value does not fit in 32 bits, so it also shows that the timestamp is read as a 64-bit
    // number.
    EXPECT_EQ(slot.updatetime, 1700000000000);
    EXPECT_TRUE(slot.active);
    EXPECT_EQ(slot.animated_imgurl, "");
    // A null slotid stays an empty optional, which keeps it distinct from an empty string.
    EXPECT_FALSE(ParseCatalogue(cases[1].body).data.slots[0].slotid.has_value());
}

// Sample values are chosen to expose encoding slips: negative numbers, timestamps wider than 32
// bits, a non-ASCII address, and one shape without adverts beside one with two.
AdJsonFileData SampleData() {
    AdJsonFileData data;
    // The last two numbers are lastSlotId and lastBackscreenId; they differ, so swapping them in
    // the codec would show.
    data.slotInts.push_back({1, {}, 2, 3});
    data.slotInts.push_back({2, {}, -97, 0});
    AdData ad;
    ad.adUniqueId = 101;
    ad.slotChar = u'c';
    ad.fileName = "1c_animated.png";
    ad.hasAnimatedImage = true;
    ad.isTextureFileCached = true;
    ad.isTextureReady = true;
    ad.isInstalled = true;
    ad.isSelf = false;
    ad.isActive = true;
    ad.isDownloading = true;
    ad.lastUpdated = 1700000000001;
    ad.newUpdateTime = -5;
    ad.imgUrl = "https://s/uploads/adverts/é.png";
    ad.adUrl = "https://play.google.com/store/apps/details?id=com.x";
    ad.packageName = "com.x";
    ad.adTextureId = 4;
    data.slotInts[0].advert.push_back(ad);
    // The second advert reuses the first one's remaining fields and flips isSelf, so that flag
    // travels once as false and once as true.
    ad.slotChar = u'a';
    ad.fileName = "1a.png";
    ad.isSelf = true;
    data.slotInts[0].advert.push_back(ad);
    return data;
}

// First checks that encoding and decoding give back what went in, then damages the encoded bytes
// in several ways and checks which status each kind of damage reports.
TEST(IASDataCodec, RestoresEveryFieldAndTellsCorruptFromChangedLayouts) {
    AdJsonFileData data = SampleData();
    std::string text = EncodeIASData(data);
    IASDataDecode decoded = DecodeIASData(text);
    ASSERT_EQ(decoded.status, IASDataDecode::Status::Ok);
    ASSERT_EQ(decoded.data.slotInts.size(), 2u);
    EXPECT_EQ(decoded.data.slotInts[1].lastSlotId, -97);
    // Index 0 is the slot with adverts, so this number sits beside a variable-length list and
    // would be misread if the list were decoded to the wrong length.
    EXPECT_EQ(decoded.data.slotInts[0].lastBackscreenId, 3);
    ASSERT_EQ(decoded.data.slotInts[0].advert.size(), 2u);
    const AdData& a = decoded.data.slotInts[0].advert[0];
    const AdData& b = data.slotInts[0].advert[0];
    EXPECT_EQ(a.adUniqueId, b.adUniqueId);
    EXPECT_EQ(a.slotChar, b.slotChar);
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(std::vector<bool>({a.hasAnimatedImage, a.isTextureFileCached, a.isTextureReady,
                                 a.isInstalled, a.isSelf, a.isActive, a.isDownloading}),
              std::vector<bool>({b.hasAnimatedImage, b.isTextureFileCached, b.isTextureReady,
                                 b.isInstalled, b.isSelf, b.isActive, b.isDownloading}));
    EXPECT_EQ(a.lastUpdated, b.lastUpdated);
    EXPECT_EQ(a.newUpdateTime, b.newUpdateTime);
    EXPECT_EQ(a.imgUrl, b.imgUrl);
    EXPECT_EQ(a.adUrl, b.adUrl);
    EXPECT_EQ(a.packageName, b.packageName);
    EXPECT_EQ(a.adTextureId, b.adTextureId);
    EXPECT_TRUE(decoded.data.slotInts[0].advert[1].isSelf);

    // The text came straight from the encoder, so the decoded optional is used without a check.
    auto bytes = *engine::Base64::Decode(text);
    auto truncated = bytes;
    truncated.resize(bytes.size() - 3);
    auto longer = bytes;
    longer.push_back(0);
    auto otherVersion = bytes;
    // These offsets tie the test to the encoded header: byte 4 is altered for the version case and
    // bytes 6 to 9 for the count case. If header fields move, the indexes must move with them.
    otherVersion[4] = 9;
    auto hugeCount = bytes;
    // Four 0xff bytes give the largest 32-bit pattern in either byte order, far more entries than
    // the remaining bytes can hold.
    hugeCount[6] = hugeCount[7] = hugeCount[8] = hugeCount[9] = 0xff;
    struct Case {
        std::string name, text;
        IASDataDecode::Status status;
    } cases[] = {
        {"not base64", "%%% not base64", IASDataDecode::Status::NotBase64},
        {"empty", "", IASDataDecode::Status::LayoutChanged},
        {"truncated", engine::Base64::Encode(truncated), IASDataDecode::Status::LayoutChanged},
        {"trailing byte", engine::Base64::Encode(longer), IASDataDecode::Status::LayoutChanged},
        {"other layout version", engine::Base64::Encode(otherVersion),
         IASDataDecode::Status::LayoutChanged},
        {"count beyond the bytes", engine::Base64::Encode(hugeCount),
         IASDataDecode::Status::LayoutChanged},
    };
    // Empty text is valid Base64 for zero bytes, which is why it reports LayoutChanged and not
    // NotBase64.
    for (const Case& c : cases) EXPECT_EQ(DecodeIASData(c.text).status, c.status) << c.name;
}

}  // namespace
}  // namespace promo::test
