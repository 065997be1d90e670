// The cross-promotion manager against the sample server on loopback: catalogue download and
// merge, the picture cache, the faults of the network, and the menu pictures' reports.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RawImage.h"
#include "game/analytics/FirebaseManager.h"
#include "game/consent/CrossPlatformManager.h"
#include "game/promo/IASDataCodec.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestWorld.h"

namespace promo::test {
namespace {

namespace fs = std::filesystem;
using testing_support::HttpsTestServer;

// One row of the served catalogue. The constructor's defaults let a test name only the leading
// fields, so a short row is an active advert with a still picture and timestamp 1000. A test that
// needs another store page has to fill in every field before it.
struct Entry {
    Entry(std::string slotid, int adid, long long updatetime = 1000, std::string package = "",
          std::string image = "truck_rush.png", std::string animated = "", bool active = true,
          std::string storeUrl = "")
        : slotid(std::move(slotid)),
          adid(adid),
          updatetime(updatetime),
          package(std::move(package)),
          image(std::move(image)),
          animated(std::move(animated)),
          active(active),
          storeUrl(std::move(storeUrl)) {}
    std::string slotid;
    int adid;
    long long updatetime;
    std::string package;
    std::string image;
    std::string animated;
    bool active;
    std::string storeUrl;  // empty: the package's Google Play page
};

// Joins the rows into the JSON the manager downloads. Values are not escaped, so they must not
// contain quotes or backslashes. "{base}" is left in the text because the file is written before
// the server has an address; the parsed advert shows the server's address in its place.
std::string Catalogue(const std::vector<Entry>& entries) {
    std::string json = "{\"slots\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        std::string store = e.storeUrl.empty()
                                ? "https://play.google.com/store/apps/details?id=" + e.package
                                : e.storeUrl;
        // An empty name must stay an empty string: with the prefix added, the entry would look as
        // if it had an animated picture.
        std::string animated = e.animated.empty() ? "" : "{base}/uploads/adverts/" + e.animated;
        // The explicit std::string makes the '+' a string concatenation; two plain literals could
        // not be added.
        json += (i ? "," : "") + std::string("{\"slotid\":\"") + e.slotid +
                "\",\"adid\":" + std::to_string(e.adid) +
                ",\"updatetime\":" + std::to_string(e.updatetime) +
                ",\"active\":" + (e.active ? "true" : "false") + ",\"adurl\":\"" + store +
                "\",\"imgurl\":\"{base}/uploads/adverts/" + e.image + "\",\"animated_imgurl\":\"" +
                animated + "\"}";
    }
    return json + "]}";
}

// Three square adverts and two tall ones. Tests rely on the order, for example index 2 being 1c,
// and on 1b being the one entry with an animated picture.
const std::vector<Entry> kSample = {
    {"1a", 101, 1000, "com.quarto.truckrush"},
    {"1b", 102, 1000, "com.quarto.driftkings", "truck_rush.png", "drift_kings_animated.png"},
    {"1c", 103, 1000, "com.quarto.parkit", "park_it.png"},
    {"2a", 201, 1000, "com.quarto.taxitown", "taxi_town_tall.png"},
    {"2b", 202, 1000, "com.quarto.stuntjump", "taxi_town_tall.png"},
};

// Runs the real manager against an HTTPS server on this machine that serves a temporary directory.
// Tests change what is served with WriteCatalogue or WriteRoot, start a run with StartManager,
// then step frames until a counter, a log line or a server request shows the result.
class IASCatalogueTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        fs::path source =
            std::getenv("CITYDRIVE_SOURCE_DIR") ? std::getenv("CITYDRIVE_SOURCE_DIR") : ".";
        // Only the parent directories are made here; the copy below creates uploads/adverts
        // itself.
        fs::create_directories(root() / "ad");
        fs::create_directories(root() / "uploads");
        fs::copy(source / "content/promo/uploads/adverts", root() / "uploads/adverts");
        WriteCatalogue(kSample);
        server_ = StartServer();
        ASSERT_TRUE(server_->started()) << server_->error();
        UseServer(*server_);
        // Both events are static and outlive the fixture, and the callbacks capture this. The
        // returned ids are kept so that TearDown can remove them.
        imageListener_ = IAS_Manager::OnIASImageDownloaded.Add([this](IASAdSize) { ++images_; });
        readyListener_ = IAS_Manager::OnIASDataReady.Add([this] { ++ready_; });
    }
    void TearDown() override {
        IAS_Manager::OnIASImageDownloaded.Remove(imageListener_);
        IAS_Manager::OnIASDataReady.Remove(readyListener_);
        TestWorld::TearDown();
        FirebaseManager::ResetClassState();
        // The address and certificate are static too, so they are put back; otherwise the next
        // test would start with the address of a server that has gone.
        IAS_Manager::serverBaseAddress = "https://127.0.0.1:8443";
        IAS_Manager::serverCertificateFile.clear();
    }

    fs::path root() const { return serverDir_.fsPath() / "root"; }
    void WriteCatalogue(const std::vector<Entry>& entries) {
        WriteRoot("ad/1.json", Catalogue(entries));
    }
    void WriteRoot(const std::string& name, const std::string& text) {
        std::ofstream(root() / name, std::ios::binary) << text;
    }
    // Each server gets its own state directory: the counter makes the first two for the same name
    // state-localhost0 and state-localhost1, so servers that run side by side do not share files.
    std::unique_ptr<HttpsTestServer> StartServer(std::string certName = "localhost",
                                                 std::vector<std::string> extra = {}) {
        std::string state = serverDir_.file("state-" + certName + std::to_string(servers_++));
        fs::create_directories(state);
        return std::make_unique<HttpsTestServer>(testing_support::HttpsServerOptions{
            root().string(), state, certName, std::move(extra)});
    }
    void UseServer(const HttpsTestServer& server) {
        UseAddress(server.address(), server.certificate());
    }
    // A running manager holds its own copy of the catalogue address, so changing the static alone
    // would leave its next download pointed at the old server. Before StartManager there is no
    // copy to update.
    void UseAddress(const std::string& address, const std::string& certificate) {
        IAS_Manager::serverBaseAddress = address;
        IAS_Manager::serverCertificateFile = certificate;
        if (manager_) manager_->activeJsonURL = address + "/ad/1.json";
    }

    // A new app run: the facade and the manager, as scene 0 creates them.
    IAS_Manager* StartManager() {
        engine::GameObject* object = engine::GameObject::Create("GameConfig");
        object->AddComponent<CrossPlatformManager>();
        manager_ = object->AddComponent<IAS_Manager>();
        // Both switches are set before the first frame runs, so they are in place before the
        // manager does its per-frame work.
        manager_->advancedLogging = true;
        manager_->compressLoadedTextures = false;
        return manager_;
    }
    // The quit message goes out first, while the manager is still alive to save its data. The
    // frame after Destroy lets the removal take effect, and the pointer is cleared so that
    // UseAddress does not touch a destroyed manager.
    void EndRun() {
        world().SendQuit();
        engine::Destroy(&manager_->gameObject());
        Frame();
        manager_ = nullptr;
    }
    // Frames until the condition holds, giving the network real time between them.
    bool RunUntil(const std::function<bool()>& done, double seconds = 15) {
        // The steady clock keeps the limit right even if the system time is adjusted during a
        // test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Frame();
            // The condition is looked at only after a frame, so at least one frame runs even when
            // it already holds.
            if (done()) return true;
            engine::net::WaitForTransfers(2);
        }
        return false;
    }
    // The catalogue and its pictures: three square and one tall for the sample.
    void RunUntilPicturesLoaded(int pictures = 4) {
        // images_ keeps counting across runs, so a test that starts a second run has to zero it
        // first. A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(RunUntil([&] { return images_ >= pictures; })) << "pictures: " << images_;
    }
    void RunUntilLogged(const engine::LogCapture& log, const std::string& line) {
        EXPECT_TRUE(RunUntil([&] { return log.contains(line); })) << "never logged: " << line;
    }
    // Waits for at least the given count. Tests that forbid duplicates run some more frames and
    // then compare the exact count themselves.
    void RunUntilRequests(const HttpsTestServer& server, const std::string& line, int count) {
        EXPECT_TRUE(RunUntil([&] { return server.count(line) >= count; }, 5)) << line;
    }
    AdData* Advert(IASAdSize shape, char16_t slotChar) {
        return manager_->GetAdDataByChar(shape, slotChar);
    }
    // Reads the names from the saved preference, while FileNames reads the manager's memory.
    // Comparing both shows whether a fault reached the live catalogue or the stored one.
    static std::vector<std::string> StoredFileNames() {
        IASDataDecode stored = DecodeIASData(engine::PlayerPrefs::GetString("IASAdvertData"));
        std::vector<std::string> names;
        for (const AdSlotData& slot : stored.data.slotInts)
            for (const AdData& advert : slot.advert) names.push_back(advert.fileName);
        return names;
    }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const AdSlotData& slot : manager_->advertData.slotInts)
            for (const AdData& advert : slot.advert) names.push_back(advert.fileName);
        return names;
    }

    // Declared before server_, so it is destroyed after it: the server stops before its directory
    // is removed.
    testing_support::TempDir serverDir_;
    std::unique_ptr<HttpsTestServer> server_;
    IAS_Manager* manager_ = nullptr;
    int images_ = 0, ready_ = 0, servers_ = 0;
    int imageListener_ = 0, readyListener_ = 0;
};

// Follows one download from the log line and the parsed fields to the cached files and the number
// of requests the server saw.
TEST_F(IASCatalogueTest, TheCatalogueFillsBothShapesAndItsPicturesAreCached) {
    engine::LogCapture log;
    StartManager();
    RunUntilPicturesLoaded();
    // Readiness is announced once for the catalogue, not once for each of the four pictures.
    EXPECT_EQ(ready_, 1);
    EXPECT_TRUE(
        log.contains("IAS Init [36] com.quarto.citydrive (" + manager_->appVersion + ") (1.json)"));
    EXPECT_EQ(manager_->activeJsonURL, server_->address() + "/ad/1.json");
    ASSERT_EQ(manager_->advertData.slotInts.size(), 2u);
    ASSERT_EQ(manager_->advertData.slotInts[1].advert.size(), 2u);
    const AdData& tallSecond = manager_->advertData.slotInts[1].advert[1];
    EXPECT_EQ(tallSecond.slotChar, u'b');
    EXPECT_EQ(tallSecond.adUniqueId, 202);
    EXPECT_EQ(tallSecond.fileName, "2b.png");
    EXPECT_EQ(tallSecond.packageName, "com.quarto.stuntjump");
    const AdData* animated = Advert(IASAdSize::Square, u'b');
    ASSERT_TRUE(animated);
    EXPECT_TRUE(animated->hasAnimatedImage);
    EXPECT_EQ(animated->fileName, "1b_animated.png");
    // The animated picture replaces the still one as the address to fetch, and the file name gains
    // "_animated" to match.
    EXPECT_EQ(animated->imgUrl, server_->address() + "/uploads/adverts/drift_kings_animated.png");
    for (char16_t c : {u'a', u'b', u'c'}) {
        const AdData* advert = Advert(IASAdSize::Square, c);
        EXPECT_TRUE(advert->isTextureReady && advert->isTextureFileCached) << char(c);
        EXPECT_TRUE(fs::exists(dataDir().file("IAS_" + advert->fileName))) << char(c);
        EXPECT_GE(advert->adTextureId, 0);
        // adTextureId is an index into advertTextures, which is why it has to be checked for being
        // at least 0 first.
        EXPECT_EQ(manager_->advertTextures[advert->adTextureId].staticTexture->width(), 256);
    }
    EXPECT_EQ(server_->count("GET /ad/1.json 200"), 1);
    EXPECT_EQ(server_->count("GET /uploads/adverts/drift_kings_animated.png 200"), 1);
    // The installed-games property goes once per installation, also for none.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IASTotalGamesLogged"), 1);
}

// A bad slot id ends the merge at that entry. The advert before it stays, the one after it is not
// taken, and readiness is not announced, so with 1a, 12a and 1b only 1a.png is left.
TEST_F(IASCatalogueTest, AnEntryThatNamesNoShapeOrNoSingleLetterStopsTheCatalogue) {
    struct Case {
        std::string stopper, log;
    } cases[] = {{"12a", "Failed to get slotDataIndex!"},
                 {"0a", "Failed to get slotDataIndex!"},
                 {"1ab", "Failed to parse slot char from '1ab'"},
                 {"x", "Failed to parse slot int from 'x'"}};
    StartManager();
    RunUntilPicturesLoaded();
    for (const Case& c : cases) {
        WriteCatalogue({{"1a", 101, 1000, "com.quarto.a"},
                        {c.stopper, 150, 1000, "com.quarto.stop"},
                        {"1b", 102, 1000, "com.quarto.b"}});
        engine::LogCapture log;
        // The first download has already raised the counter; zeroing it makes the check below
        // speak for this download alone.
        ready_ = 0;
        manager_->ReDownloadIASData();
        RunUntilLogged(log, c.log);
        // The log line comes first; the extra frames give a wrongly sent ready event time to
        // arrive.
        RunFrames(5);
        EXPECT_EQ(ready_, 0) << c.stopper;
        EXPECT_EQ(FileNames(), std::vector<std::string>{"1a.png"}) << c.stopper;
    }
}

// Unlike a bad slot id, a refused address removes only its own entry: 1d follows two dropped
// adverts and is still taken.
TEST_F(IASCatalogueTest, AdvertsThatWouldFetchOrOpenAnythingElseAreDropped) {
    WriteCatalogue({{"1a", 101, 1000, "com.quarto.a"},
                    {"1b", 102, 1000, "", "truck_rush.png", "", true, "https://evil.example/x"},
                    {"1c", 103, 1000, "", "truck_rush.png", "", true,
                     "http://play.google.com/store/apps/details?id=com.x"},
                    {"1d", 104, 1000, "com.quarto.d"}});
    engine::LogCapture log;
    StartManager();
    RunUntil([&] { return ready_ > 0; });
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"1a.png", "1d.png"}));
    EXPECT_TRUE(
        log.contains("IAS advert 1b dropped: its store page https://evil.example/x is not "
                     "on a store's or the publisher's host"));

    // A picture on another scheme is not fetched.
    std::string ftp = Catalogue({{"1a", 101, 1000, "com.quarto.a"}});
    // The first "{base}" belongs to imgurl, since the store address has none and the animated
    // address is empty. Replacing its six characters gives the picture an ftp address and leaves
    // the rest of the entry valid.
    ftp.replace(ftp.find("{base}"), 6, "ftp://127.0.0.1");
    WriteRoot("ad/1.json", ftp);
    ready_ = 0;
    manager_->ReDownloadIASData();
    RunUntil([&] { return ready_ > 0; });
    // The new catalogue takes the place of the two earlier adverts, so dropping its only entry
    // leaves none.
    EXPECT_TRUE(FileNames().empty());
    EXPECT_TRUE(log.containsPart("is not an https address"));
}

// A broken network or server leaves the catalogue of the last run in use, and says why.
TEST_F(IASCatalogueTest, NetworkFaultsLogTheirLineAndKeepTheCachedCatalogue) {
    StartManager();
    RunUntilPicturesLoaded();
    // Saves at once, so the stored copy has a known content to compare with after each fault.
    manager_->SaveIASData(true);
    const std::vector<std::string> cachedNames = FileNames();

    auto failing = StartServer("localhost", {"--status", "/ad/1.json=500"});
    auto otherName = StartServer("other.invalid");
    ASSERT_TRUE(failing->started() && otherName->started());
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string logPart;
    } cases[] = {
        {"refused",
         [&] {
             UseAddress("https://127.0.0.1:" + std::to_string(HttpsTestServer::UnusedPort()),
                        server_->certificate());
         },
         "JSON download error! Failed to connect to 127.0.0.1"},
        {"status 500", [&] { UseServer(*failing); }, "JSON download error! HTTP 500"},
        {"empty body", [&] { WriteRoot("ad/1.json", ""); }, "JSON download error! Empty JSON!"},
        {"server error text",
         [&] { WriteRoot("ad/1.json", "There was an error connecting to the database"); },
         "JSON download error! Serverside system error!"},
        {"invalid JSON", [&] { WriteRoot("ad/1.json", "{\"slots\": [ {"); }, "JSON data invalid!"},
        {"null catalogue", [&] { WriteRoot("ad/1.json", "null"); }, "Temp advert data was null!"},
        {"no slots", [&] { WriteRoot("ad/1.json", "{\"slots\": []}"); },
         "Temp advert data has no slots!"},
        {"certificate for another name", [&] { UseServer(*otherName); },
         "JSON download error! SSL: no alternative certificate subject name matches"},
    };
    for (const Case& c : cases) {
        // Each round starts from the working server and the good catalogue, so the case's arrange
        // step adds the only fault and nothing carries over from the round before.
        UseServer(*server_);
        WriteCatalogue(kSample);
        c.arrange();
        engine::LogCapture log;
        ready_ = 0;
        manager_->ReDownloadIASData();
        // Only part of the line is matched, because the rest can vary from run to run, such as the
        // unused port in the refused connection.
        EXPECT_TRUE(RunUntil([&] { return log.containsPart(c.logPart); }, 10)) << c.name;
        RunFrames(3);
        EXPECT_EQ(ready_, 0) << c.name;
        EXPECT_EQ(FileNames(), cachedNames) << c.name;
        // Memory and storage are both checked: a fault must neither clear the adverts in use nor
        // be written over the good saved copy.
        EXPECT_EQ(StoredFileNames(), cachedNames) << c.name;
    }
}

// Three pictures fail in different ways: one is cut in half on disk but sent whole, one does not
// exist, and one is broken off during the transfer. The fourth is sound and must load in spite of
// them.
TEST_F(IASCatalogueTest, APictureCountsOnlyWhenItArrivesWholeAndDecodes) {
    std::string png;
    {
        std::ifstream in(root() / "uploads/adverts/truck_rush.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    WriteRoot("uploads/adverts/half.png", png.substr(0, png.size() / 2));
    WriteRoot("uploads/adverts/cut.png", png);
    // The replacement is up before the assignment destroys the old server, and it has its own
    // address, so UseServer has to follow.
    server_ = StartServer("localhost", {"--cut", "/uploads/adverts/cut.png"});
    UseServer(*server_);
    WriteCatalogue({{"1a", 101, 1000, "com.quarto.a", "half.png"},
                    {"1b", 102, 1000, "com.quarto.b", "missing.png"},
                    {"1c", 103, 1000, "com.quarto.c", "cut.png"},
                    {"1d", 104, 1000, "com.quarto.d", "park_it.png"}});
    engine::LogCapture log;
    StartManager();
    const std::string notFound = "IAS image download error - HTTP 404";
    const std::string broken = "IAS image download error - the picture from " + server_->address() +
                               "/uploads/adverts/half.png does not decode";
    const std::string cut = "IAS image download error - transfer closed with";
    // The four downloads may end in any order, so the wait covers all four outcomes at once
    // instead of one after another.
    EXPECT_TRUE(RunUntil([&] {
        return images_ >= 1 && log.contains(notFound) && log.contains(broken) &&
               log.containsPart(cut);
    }));
    for (char16_t c : {u'a', u'b', u'c'}) {
        const AdData* advert = Advert(IASAdSize::Square, c);
        EXPECT_FALSE(advert->isTextureReady || advert->isTextureFileCached) << char(c);
        // -1 marks an advert without a texture.
        EXPECT_EQ(advert->adTextureId, -1) << char(c);
        EXPECT_FALSE(fs::exists(dataDir().file("IAS_" + advert->fileName))) << char(c);
    }
    EXPECT_TRUE(Advert(IASAdSize::Square, u'd')->isTextureReady);
}

// The next run reads the pictures from disk unless the server changed them since.
TEST_F(IASCatalogueTest, CachedPicturesAreKeptOrFetchedAgainByTimestamp) {
    StartManager();
    RunUntilPicturesLoaded();
    EndRun();
    std::vector<Entry> changed = kSample;
    changed[2].updatetime = 1001;  // 1c is newer on the server
    WriteCatalogue(changed);
    // Without this the four pictures of the first run would satisfy the wait before the second run
    // had loaded anything.
    images_ = 0;
    engine::LogCapture log;
    StartManager();
    RunUntilPicturesLoaded();
    EXPECT_TRUE(log.contains("Starting ad download of com.quarto.truckrush Squarea (CACHED)"));
    EXPECT_TRUE(log.contains("Starting ad download of com.quarto.parkit Squarec (NOT CACHED)"));
    EXPECT_TRUE(log.contains("Slot 1chas changed! We will download new IAS ad data.."));
    EXPECT_EQ(server_->count("GET /uploads/adverts/truck_rush.png 200"), 1);
    // The same server sees both runs, so the counts add up: park_it.png was fetched once in each,
    // while the unchanged pictures came from disk the second time and stay at one.
    EXPECT_EQ(server_->count("GET /uploads/adverts/park_it.png 200"), 2);
    EXPECT_EQ(server_->count("GET /uploads/adverts/drift_kings_animated.png 200"), 1);

    // A cached file that went missing or went bad is fetched again.
    EndRun();
    // The files are damaged between two runs, when no manager exists that could still hold or
    // rewrite them.
    fs::remove(dataDir().file("IAS_1a.png"));
    std::ofstream(dataDir().file("IAS_1b_animated.png")) << "not a picture";
    images_ = 0;
    engine::LogCapture again;
    StartManager();
    RunUntilPicturesLoaded();
    EXPECT_TRUE(again.containsPart("IAS_1a.png does not exist! (Re-requesting image download)"));
    EXPECT_TRUE(again.contains(
        "IAS Failed to load cached ad Squareb from cache (Corrupted?) - Ad will be re-downloaded"));
    EXPECT_TRUE(Advert(IASAdSize::Square, u'a')->isTextureReady);
    EXPECT_TRUE(Advert(IASAdSize::Square, u'b')->isTextureReady);
    // Two over three runs: the first download, none in the second run, and one more now that the
    // cached file no longer decodes.
    EXPECT_EQ(server_->count("GET /uploads/adverts/drift_kings_animated.png 200"), 2);
}

// The leftovers are in place before the manager starts. Those with the IAS_ prefix stay only if
// they belong to an advert's current file name, frame files included; a name without the prefix is
// left alone.
TEST_F(IASCatalogueTest, TheCleanUpKeepsOnlyTheFilesOfTheCatalogue) {
    for (const char* name : {"IAS_9z.png", "IAS_1a_animated_frame_1.png",
                             "IAS_1b_animated_frame_3.png", "IAS_1b.png", "other.txt"})
        std::ofstream(dataDir().file(name)) << "x";
    StartManager();
    // Waits for the catalogue and not for the pictures, so the clean-up has to be finished by the
    // time readiness is announced.
    RunUntil([&] { return ready_ > 0; });
    EXPECT_FALSE(fs::exists(dataDir().file("IAS_9z.png")));
    EXPECT_FALSE(fs::exists(dataDir().file("IAS_1a_animated_frame_1.png")));  // 1a is still
    EXPECT_FALSE(fs::exists(dataDir().file("IAS_1b.png")));  // 1b's file is 1b_animated.png
    EXPECT_TRUE(fs::exists(dataDir().file("IAS_1b_animated_frame_3.png")));
    EXPECT_TRUE(fs::exists(dataDir().file("other.txt")));
}

// The first stored text fails at the Base64 step, the second passes it and fails on the layout, so
// each must log its own reason. Both then go on as a first launch would.
TEST_F(IASCatalogueTest, ACorruptCacheIsLoggedAndRebuilt) {
    struct Case {
        std::string stored, log;
    } cases[] = {{"%%%", "IAS data corrupt - it will be rebuilt | the stored text is not Base64"},
                 {"SUFTRAEA", "IAS data format has changed - it will be rebuilt"}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetString("IASAdvertData", c.stored);
        engine::LogCapture log;
        // The counters are shared by both rounds, so they start again from zero.
        ready_ = images_ = 0;
        StartManager();
        RunUntilPicturesLoaded();
        EXPECT_TRUE(log.contains(c.log)) << c.stored;
        EXPECT_TRUE(log.contains("First time launch, randomising IAS offset"));
        EndRun();
        // The quit save wrote a whole catalogue again.
        EXPECT_EQ(DecodeIASData(engine::PlayerPrefs::GetString("IASAdvertData")).status,
                  IASDataDecode::Status::Ok);
    }
}

// SaveIASData(false) only schedules a save some frames ahead. A paused app may never reach that
// frame, so the pause message has to write it immediately.
TEST_F(IASCatalogueTest, APendingSaveIsWrittenWhenTheAppIsPaused) {
    StartManager();
    RunUntilPicturesLoaded();
    // With the key removed, its return can only come from a new save.
    engine::PlayerPrefs::DeleteKey("IASAdvertData");
    manager_->SaveIASData(false);
    RunFrames(3);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IASAdvertData"));
    world().SendPause(true);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("IASAdvertData"));
    // -1 means no save is waiting, so the countdown does not write a second time after the pause.
    EXPECT_EQ(manager_->framesUntilIASSave, -1);
}

// Builds a menu picture the way the handler needs it, with a RawImage on the same object to show
// the texture. The offset picks the advert's place in the rotation, so two pictures with the same
// shape and offset show the same advert.
engine::GameObject* Picture(IASAdSize shape, int offset) {
    engine::GameObject* object = engine::GameObject::Create("Advert");
    object->AddComponent<engine::ui::RawImage>();
    auto* handler = object->AddComponent<IAS_Handler>();
    handler->adSize = shape;
    handler->adOffset = offset;
    return object;
}

// Creates a picture before any manager exists, then follows it from invisible, through its texture
// arriving, to the impression and click requests at the server.
TEST_F(IASCatalogueTest, PicturesReportOneImpressionAndOneClickPerAdvertPerRun) {
    engine::GameObject* first = Picture(IASAdSize::Square, 0);
    auto* handler = first->GetComponent<IAS_Handler>();
    // Alpha 0 keeps the empty picture from being drawn as a plain white box; it turns to 1 once a
    // texture is assigned.
    EXPECT_EQ(first->GetComponent<engine::ui::RawImage>()->color.a, 0.0f);  // nothing yet
    StartManager();
    RunUntilPicturesLoaded();
    ASSERT_TRUE(handler->isTextureAssigned);
    EXPECT_EQ(first->GetComponent<engine::ui::RawImage>()->color.a, 1.0f);
    Picture(IASAdSize::Square, 0);  // a second picture of the same advert
    const std::string track = "GET /track/1/" + std::to_string(handler->activeId) + " 200";
    RunUntilRequests(*server_, track, 1);
    // The wait above ends at the first request; ten more frames give the second picture the chance
    // to send a duplicate before the count is compared.
    RunFrames(10);
    EXPECT_EQ(server_->count(track), 1);

    // The queue may already hold events, so only its growth is checked. Two clicks add two
    // analytics events but reach the server as one click request.
    size_t queuedBefore = FirebaseManager::functionQueue.size();
    handler->OnMouseUp();
    handler->OnMouseUp();
    const std::string click = "GET /click/1/" + std::to_string(handler->activeId) + " 200";
    RunUntilRequests(*server_, click, 1);
    // The store page may open some frames after the click, so its address is awaited before it is
    // compared.
    RunUntil([&] { return !engine::Application::lastOpenedUrl().empty(); }, 5);
    RunFrames(10);
    EXPECT_EQ(server_->count(click), 1);
    EXPECT_EQ(FirebaseManager::functionQueue.size(), queuedBefore + 2);  // two "ias_click"
    EXPECT_EQ(engine::Application::lastOpenedUrl(), handler->activeUrl);
    EXPECT_TRUE(manager_->failedPingURLs.empty());
}

// Covers both halves of the retry: a report that fails is stored with a count, and a later retry
// sends stored reports until none are left.
TEST_F(IASCatalogueTest, AFailedReportIsKeptForARetry) {
    StartManager();
    RunUntilPicturesLoaded();
    IAS_Manager::serverBaseAddress =
        "https://127.0.0.1:" + std::to_string(HttpsTestServer::UnusedPort());
    // No advert in the sample has the id 999, so no earlier impression can have used up its one
    // report for this run.
    manager_->OnImpression(999);
    // Zero active pings means the attempt has ended, and only then is the failure recorded.
    ASSERT_TRUE(RunUntil([&] { return manager_->activePings == 0; }, 5));
    std::string url = manager_->ReportUrl("track", 999);
    EXPECT_EQ(manager_->failedPingURLs[url], 1);
    // The retry sends to the address that failed; here it is up again.
    manager_->failedPingURLs.clear();
    IAS_Manager::serverBaseAddress = server_->address();
    url = manager_->ReportUrl("track", 998);
    // The number is how many reports wait for that address. With 2 stored, the retry makes two
    // requests, and the entry goes once they have succeeded.
    manager_->failedPingURLs[url] = 2;
    manager_->RetryFailedPings();
    ASSERT_TRUE(RunUntil([&] { return manager_->failedPingURLs.empty(); }, 5));
    EXPECT_EQ(server_->count("GET /track/1/998 200"), 2);
}

// Records the textures a picture shows and compares their order with the decoded frames, going
// past the end once to see the animation start over.
TEST_F(IASCatalogueTest, AnimatedAdvertsPlayTheirFramesInTurn) {
    engine::GameObject* picture = Picture(IASAdSize::Square, 0);
    auto* handler = picture->GetComponent<IAS_Handler>();
    auto* image = picture->GetComponent<engine::ui::RawImage>();
    WriteCatalogue(
        {{"1a", 102, 1000, "com.quarto.driftkings", "truck_rush.png", "drift_kings_animated.png"}});
    StartManager();
    // Given twice the usual time, as the picture must be downloaded and also have its animation
    // frames prepared.
    ASSERT_TRUE(RunUntil([&] { return handler->isActiveTextureAnimated; }, 30));
    const auto& frames = manager_->advertTextures[handler->activeAdTextureId].animatedTextureFrames;
    ASSERT_EQ(frames.size(), 13u);
    EXPECT_FLOAT_EQ(frames[1].timeUntilFrameChange, 0.08f);
    std::vector<engine::TexturePtr> shown;
    // Bounded at 200 frames, so an animation that stands still fails the size check below instead
    // of hanging the test.
    for (int i = 0; i < 200 && shown.size() < 16; ++i) {
        Frame();
        // A frame stays up for several updates; only a change of texture is recorded.
        if (shown.empty() || shown.back() != image->texture) shown.push_back(image->texture);
    }
    ASSERT_GE(shown.size(), 15u);
    // shown[0] is whatever was up when recording began, so it is not compared. With 13 frames, i =
    // 13 expects frame 0 and i = 14 frame 1, which proves the wrap.
    for (size_t i = 1; i < 15; ++i) EXPECT_EQ(shown[i], frames[i % 13].texture) << i;
}

// Rotation needs no server: a catalogue as the download leaves it.
class IASRotationTest : public testing_support::TestWorld {
protected:
    // Fills in by hand what a download would leave: the square and tall shapes, without adverts
    // and with both rotation positions at 0.
    void SetUp() override {
        TestWorld::SetUp();
        manager_ = engine::GameObject::Create("IAS")->AddComponent<IAS_Manager>();
        manager_->storeSupportsIAS = true;
        manager_->advertData.slotInts = {{1, {}, 0, 0}, {2, {}, 0, 0}};
    }
    // Adds to the first entry, the square shape. Adverts are active by default here, so installed
    // and self are the only reasons a case gives for skipping one.
    void AddSquare(char16_t c, std::string package, bool installed = false, bool self = false) {
        AdData advert;
        advert.slotChar = c;
        advert.packageName = std::move(package);
        advert.isActive = true;
        advert.isInstalled = installed;
        advert.isSelf = self;
        manager_->advertData.slotInts[0].advert.push_back(advert);
    }
    // Writes the letter for each position, or '-' where the rotation has no advert left to give:
    // two adverts over four positions read "ab--".
    std::string Chars(int positions) {
        std::string out;
        for (int i = 0; i < positions; ++i) {
            char16_t c = manager_->GetSlotChar(IASAdSize::Square, i);
            out += c ? static_cast<char>(c) : '-';
        }
        return out;
    }
    IAS_Manager* manager_ = nullptr;
};

// Position 0 starts one past lastSlotId and wraps at the end. With five adverts and lastSlotId 0
// it lands on index 1, 'b'; with three and lastSlotId 2 it wraps to 'a'. Adverts that may not be
// shown are passed over, so the following positions move along with them.
TEST_F(IASRotationTest, PositionsSkipInstalledGamesThisAppAndRepeatsUntilTheyMustNot) {
    struct Case {
        std::string name;
        std::vector<std::tuple<char16_t, std::string, bool, bool>> adverts;  // installed, self
        int lastSlotId, lastBackscreenId;
        std::string main, extras;  // GetSlotChar at 0, and at 0..3 from the extra start
    } cases[] = {
        {"all usable",
         {{u'a', "p.a", 0, 0},
          {u'b', "p.b", 0, 0},
          {u'c', "p.c", 0, 0},
          {u'd', "p.d", 0, 0},
          {u'e', "p.e", 0, 0}},
         0,
         1,
         "b",
         "bcde"},
        {"installed skipped",
         {{u'a', "p.a", 0, 0},
          {u'b', "p.b", 1, 0},
          {u'c', "p.c", 0, 0},
          {u'd', "p.d", 0, 0},
          {u'e', "p.e", 0, 0}},
         0,
         1,
         "c",
         "cdea"},
        {"all installed: the second pass shows them anyway",
         {{u'a', "p.a", 1, 0}, {u'b', "p.b", 1, 0}},
         0,
         0,
         "b",
         "ab--"},
        {"this app only once there is room for every advert",
         {{u'a', "p.a", 0, 0},
          {u'b', "me", 0, 1},
          {u'c', "p.c", 0, 0},
          {u'd', "p.d", 0, 0},
          {u'e', "p.e", 0, 0}},
         0,
         1,
         "c",
         "cdea"},
        {"this app with room for all",
         {{u'a', "p.a", 0, 0}, {u'b', "me", 0, 1}},
         0,
         1,
         "b",
         "ba--"},
        {"one game under two letters",
         {{u'a', "p.a", 0, 0}, {u'b', "p.a", 0, 0}, {u'c', "p.c", 0, 0}},
         2,
         0,
         "a",
         "ac--"},
    };
    for (const Case& c : cases) {
        // One manager serves all the cases, so the adverts of the case before have to go first.
        manager_->advertData.slotInts[0].advert.clear();
        for (const auto& [slotChar, package, installed, self] : c.adverts)
            AddSquare(slotChar, package, installed, self);
        manager_->advertData.slotInts[0].lastSlotId = c.lastSlotId;
        manager_->advertData.slotInts[0].lastBackscreenId = c.lastBackscreenId;
        EXPECT_EQ(std::string(1, static_cast<char>(manager_->GetSlotChar(IASAdSize::Square, 0))),
                  c.main)
            << c.name;
        std::string extras;
        // Position 0 reads one past lastSlotId, so setting it one below lastBackscreenId makes the
        // extras begin exactly there: a start of 1 gives 0, and the first letter comes from index
        // 1.
        manager_->advertData.slotInts[0].lastSlotId = c.lastBackscreenId - 1;
        EXPECT_EQ(Chars(4), c.extras) << c.name;
    }
}

// The still texture is present but the frame list is empty, so the ready event must not switch the
// picture to an animation with nothing to show.
TEST_F(IASRotationTest, AnAnimationWithoutFramesLeavesTheStillPictureShown) {
    AddSquare(u'a', "p.a");
    AdData& advert = manager_->advertData.slotInts[0].advert[0];
    advert.isTextureReady = true;
    advert.adTextureId = 0;
    advert.adUniqueId = 5;
    manager_->advertTextures.push_back({engine::Texture2D::Create(4, 4), {}, 0});
    // -1 makes position 0 begin at index 0, the only advert there is.
    manager_->advertData.slotInts[0].lastSlotId = -1;
    engine::GameObject* picture = Picture(IASAdSize::Square, 0);
    auto* handler = picture->GetComponent<IAS_Handler>();
    auto* image = picture->GetComponent<engine::ui::RawImage>();
    ASSERT_TRUE(handler->isTextureAssigned);
    // Sent by hand with 0, the advert's adTextureId, so the handler takes it as meant for the
    // texture it is showing.
    IAS_Manager::OnAnimatedTexturesReady.Invoke(0);
    EXPECT_FALSE(handler->isActiveTextureAnimated);
    RunFrames(5);
    EXPECT_EQ(image->texture, manager_->advertTextures[0].staticTexture);
}

}  // namespace
}  // namespace promo::test
