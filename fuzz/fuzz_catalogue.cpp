// Feeds arbitrary text through what the game does with a catalogue answer and with the
// cached copy in the settings store: the JSON parse, the slot id, address and file-name
// rules, and the cache decoder (whose every success must survive a round trip).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/promo/AdvertUrls.h"
#include "game/promo/IASDataCodec.h"
#include "game/promo/JsonFileData.h"
#include "game/promo/SlotId.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    promo::CatalogueParse parsed = promo::ParseCatalogue(text);
    for (const promo::JsonSlotData& slot : parsed.data.slots) {
        if (slot.slotid) {
            promo::SlotId id = promo::SplitSlotId(*slot.slotid);
            if (id.status == promo::SlotId::Status::Ok && id.slotChar == 0) __builtin_trap();
        }
        if (slot.adurl) {
            promo::GooglePlayPackageName(*slot.adurl);
            promo::IsOpenableStoreUrl(*slot.adurl, promo::StoreHosts());
        }
        if (slot.imgurl) {
            std::string extension = promo::ImageExtension(promo::ToHttps(*slot.imgurl));
            if (extension != ".png" && extension != ".jpg") __builtin_trap();
        }
    }
    promo::IASDataDecode decoded = promo::DecodeIASData(text);
    if (decoded.status == promo::IASDataDecode::Status::Ok) {
        std::string again = promo::EncodeIASData(decoded.data);
        if (promo::DecodeIASData(again).status != promo::IASDataDecode::Status::Ok)
            __builtin_trap();
    }
    return 0;
}
