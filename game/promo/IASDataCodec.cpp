/*
 * Turns the advert catalogue into a flat byte record and then Base64 text, and back again. Nothing
 * in the bytes names a field, so PutAdvert and GetAdvert must visit the same fields in the same
 * order and widths. Decoding tells text that is not Base64 from bytes that do not fit the layout,
 * and hands out data only once all bytes are used up.
 */
#include "game/promo/IASDataCodec.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/util/Base64.h"

namespace promo {
namespace {

// Bump when a record gains, loses or reorders a field: older bytes then no longer decode
// and the catalogue is rebuilt from the server.
constexpr char kMagic[4] = {'I', 'A', 'S', 'D'};
constexpr uint16_t kLayoutVersion = 1;
// Written before the flags and compared when reading. It must equal the length of both flag lists
// and also feeds kMinAdvertBytes.
constexpr uint32_t kAdvertFlags = 7;

// Callers name the type in Put, as in Put<int32_t>, so the stored width does not follow the
// field's own type.
class Writer {
public:
    std::vector<uint8_t> bytes;
    template <class T>
    void Put(T value) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));  // little-endian hosts only
    }
    void Text(const std::string& text) {
        // The length counts bytes and no terminator is stored, so "ab" takes 6 bytes.
        Put<uint32_t>(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
};

// A cursor over bytes that must outlive it. at_ never passes the end, so the subtractions cannot
// wrap, and a Get that fails leaves both value and position unchanged.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Flag(bool& value) {
        uint8_t raw = 0;
        // Any byte other than 0 or 1 means the reader is out of step with the layout.
        if (!Get(raw) || raw > 1) return false;
        value = raw == 1;
        return true;
    }
    bool Text(std::string& text) {
        uint32_t length = 0;
        if (!Get(length) || bytes_.size() - at_ < length) return false;
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }
    // A count of records that each take at least `minBytes` must fit what is left.
    bool Count(uint32_t& count, size_t minBytes) {
        // Checked before the caller resizes a vector, so a damaged count cannot ask for huge
        // memory. With 160 bytes left and 16 per slot, 10 passes and 11 fails. Dividing avoids an
        // overflowing product.
        return Get(count) && count <= (bytes_.size() - at_) / minBytes;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

void PutAdvert(Writer& w, const AdData& ad) {
    w.Put<int32_t>(ad.adUniqueId);
    w.Put<uint16_t>(static_cast<uint16_t>(ad.slotChar));
    w.Text(ad.fileName);
    w.Put<uint32_t>(kAdvertFlags);
    for (bool flag : {ad.hasAnimatedImage, ad.isTextureFileCached, ad.isTextureReady,
                      ad.isInstalled, ad.isSelf, ad.isActive, ad.isDownloading})
        w.Put<uint8_t>(flag ? 1 : 0);
    w.Put<int64_t>(ad.lastUpdated);
    w.Put<int64_t>(ad.newUpdateTime);
    w.Text(ad.imgUrl);
    w.Text(ad.adUrl);
    w.Text(ad.packageName);
    w.Put<int32_t>(ad.adTextureId);
}

// On false the advert may be half filled, so the caller has to drop it.
bool GetAdvert(Reader& r, AdData& ad) {
    int32_t id = 0, textureId = 0;
    uint16_t slotChar = 0;
    uint32_t flagCount = 0;
    if (!r.Get(id) || !r.Get(slotChar) || !r.Text(ad.fileName) || !r.Get(flagCount) ||
        flagCount != kAdvertFlags)
        return false;
    for (bool* flag : {&ad.hasAnimatedImage, &ad.isTextureFileCached, &ad.isTextureReady,
                       &ad.isInstalled, &ad.isSelf, &ad.isActive, &ad.isDownloading})
        if (!r.Flag(*flag)) return false;
    if (!r.Get(ad.lastUpdated) || !r.Get(ad.newUpdateTime) || !r.Text(ad.imgUrl) ||
        !r.Text(ad.adUrl) || !r.Text(ad.packageName) || !r.Get(textureId))
        return false;
    ad.adUniqueId = id;
    ad.slotChar = static_cast<char16_t>(slotChar);
    ad.adTextureId = textureId;
    return true;
}

// The smallest an advert record can be: fixed fields plus four empty texts.
constexpr size_t kMinAdvertBytes = 4 + 2 + 4 + 4 + kAdvertFlags + 8 + 8 + 4 * 3 + 4;
// Three ids and the advert count make 16 bytes; the advert sum above comes to 53. Neither may
// exceed the true minimum, or Count would refuse valid data.
constexpr size_t kMinSlotBytes = 4 + 4 + 4 + 4;

}  // namespace

// An empty catalogue still gives 10 bytes before Base64: magic, version and a zero count.
std::string EncodeIASData(const AdJsonFileData& data) {
    Writer w;
    w.bytes.insert(w.bytes.end(), kMagic, kMagic + 4);
    w.Put<uint16_t>(kLayoutVersion);
    w.Put<uint32_t>(static_cast<uint32_t>(data.slotInts.size()));
    for (const AdSlotData& slot : data.slotInts) {
        w.Put<int32_t>(slot.slotInt);
        w.Put<int32_t>(slot.lastSlotId);
        w.Put<int32_t>(slot.lastBackscreenId);
        w.Put<uint32_t>(static_cast<uint32_t>(slot.advert.size()));
        for (const AdData& ad : slot.advert) PutAdvert(w, ad);
    }
    return engine::Base64::Encode(w.bytes);
}

IASDataDecode DecodeIASData(std::string_view text) {
    IASDataDecode result;
    auto bytes = engine::Base64::Decode(text);
    if (!bytes) {
        result.message = "the stored text is not Base64";
        return result;
    }
    // Set early so that each early return below reports a layout mismatch.
    result.status = IASDataDecode::Status::LayoutChanged;
    Reader r(*bytes);
    char magic[4] = {};
    uint16_t version = 0;
    uint32_t slotCount = 0;
    for (char& c : magic)
        if (!r.Get(c)) return result;
    if (std::memcmp(magic, kMagic, 4) != 0 || !r.Get(version) || version != kLayoutVersion ||
        !r.Count(slotCount, kMinSlotBytes))
        return result;
    // Filled apart from the result, so a failed decode returns an empty catalogue.
    AdJsonFileData data;
    data.slotInts.resize(slotCount);
    for (AdSlotData& slot : data.slotInts) {
        int32_t slotInt = 0, lastSlotId = 0, lastBackscreenId = 0;
        uint32_t advertCount = 0;
        if (!r.Get(slotInt) || !r.Get(lastSlotId) || !r.Get(lastBackscreenId) ||
            !r.Count(advertCount, kMinAdvertBytes))
            return result;
        slot.slotInt = slotInt;
        slot.lastSlotId = lastSlotId;
        slot.lastBackscreenId = lastBackscreenId;
        slot.advert.resize(advertCount);
        for (AdData& ad : slot.advert)
            if (!GetAdvert(r, ad)) return result;
    }
    // Leftover bytes also mean that the layout differs.
    if (!r.atEnd()) return result;
    result.status = IASDataDecode::Status::Ok;
    result.data = std::move(data);
    return result;
}

}  // namespace promo
