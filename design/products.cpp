// Product lists of the floor (cages Kar, meshes Net, details Det) and the registration of products.
#include "design/products.h"

#include <bit>

#include "design/messages.h"

ProductList<Kar> gKar;
ProductList<Net> gNet;
ProductList<Det> gDet;
bool gProductListsFull = false;

namespace {

// Bits of a float for hashing; +0 and -0 compare equal and hash alike.
uint64_t FloatBits(float v) {
    return std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v);
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

uint64_t ProductKey(const Kar& r) {
    uint64_t h = static_cast<uint16_t>(r.kind);
    h = Mix(h, FloatBits(r.cageLength));
    return Mix(h, FloatBits(r.transDiameter));
}

uint64_t ProductKey(const Net& r) {
    return Mix(static_cast<uint16_t>(r.kind), FloatBits(r.d1));
}

uint64_t ProductKey(const Det& r) {
    uint64_t h = static_cast<uint16_t>(r.type);
    h = Mix(h, FloatBits(r.diameter));
    return Mix(h, FloatBits(r.length));
}

void ResetProductLists(int16_t karN, int16_t netN, int16_t detN) {
    gKar.Reset(karN);
    gNet.Reset(netN);
    gDet.Reset(detN);
    gProductListsFull = false;
}

ProductUndo::ProductUndo()
    : karSize_(gKar.Count()), netSize_(gNet.Count()), detSize_(gDet.Count()) {}

void ProductUndo::Rollback() {
    for (const auto& [i, rec] : kars_)
        if (static_cast<size_t>(i) < karSize_) gKar[i] = rec;
    for (const auto& [i, rec] : nets_)
        if (static_cast<size_t>(i) < netSize_) gNet[i] = rec;
    for (const auto& [i, rec] : dets_)
        if (static_cast<size_t>(i) < detSize_) gDet[i] = rec;
    gKar.Truncate(karSize_);
    gNet.Truncate(netSize_);
    gDet.Truncate(detSize_);
    kars_.clear();
    nets_.clear();
    dets_.clear();
}

void AddProductElement(int16_t* elements, int16_t element) {
    for (int i = 0; i < kProductElementSlots; ++i) {
        if (elements[i] == element) return;
        if (elements[i] == 0) {
            elements[i] = element;
            return;
        }
    }
}

// Message ids of a full list and of a piece count beyond its field, per list.
constexpr int16_t kMsgKarListFull = 10461;
constexpr int16_t kMsgNetListFull = 10462;
constexpr int16_t kMsgDetListFull = 10463;
constexpr int16_t kMsgKarCountTooLarge = 10464;
constexpr int16_t kMsgNetCountTooLarge = 10465;
constexpr int16_t kMsgDetCountTooLarge = 10466;

void ReportProductListFull(char list) {
    const int16_t id = list == 'K' ? kMsgKarListFull : list == 'N' ? kMsgNetListFull : kMsgDetListFull;
    RaiseMessage(id, true, kMaxProductRecords, kMaxProductNumber);
    gProductListsFull = true;
}

void ReportProductCountOverflow(char list, int number) {
    const int16_t id = list == 'K'   ? kMsgKarCountTooLarge
                       : list == 'N' ? kMsgNetCountTooLarge
                                     : kMsgDetCountTooLarge;
    RaiseMessage(id, true, number, kMaxProductPieces);
    gProductListsFull = true;
}
