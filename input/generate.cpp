// Row generation with repeat rows (L, K) and inheritance from earlier elements of the same number.
#include "input/generate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Expands the entered rows of each element kind into a flat array of working elements. A plain row
// gives one element, while a row with L and K set repeats the last L elements K times, adding its
// own values as steps. Generate holds this algorithm once, and a Rule type for each kind says
// which fields are stepped and which are inherited from the first element of the same number.
// Reinforcement areas are joined to the slabs separately by AttachPlitaOptions, which matches by
// number and so needs slabs that are already generated.
std::int16_t Add16(std::int16_t a, int l, std::int16_t b) {
    return static_cast<std::int16_t>(a + l * b);
}

// The cast wraps modulo 65536, so a step entered as -1 and stored as 65535 still counts down: 10 +
// 2 * 65535 gives 8.
std::uint16_t AddU16(std::uint16_t a, int l, std::uint16_t b) {
    return static_cast<std::uint16_t>(a + l * b);
}

float AddF(float a, int l, float b) { return a + static_cast<float>(l) * b; }

// `own`, or `earlier` where `own` is missing (below 0.001 in magnitude). Values are passed by
// value: the records are packed.
template <typename T>
T Inherited(T own, T earlier) {
    // The sign does not matter, only the size: 0.0005 counts as missing while -5 is kept. For
    // integer fields only 0 is missing.
    return std::fabs(static_cast<double>(own)) < 0.001 ? earlier : own;
}

// Nodes do not inherit, because a coordinate of zero is a real position. The empty Inherit only
// completes the set of members that each rule has.
struct UzelRule {
    using Row = UZEL;
    using Out = UZEL;
    // In every rule the row's values are steps multiplied by l. A node with number 3 and x 1,
    // under a row with number 10 and x 6, becomes number 23 and x 13 at l = 2.
    static void Add(UZEL& e, const UZEL& r, int l) {
        e.number = Add16(e.number, l, r.number);
        e.x = AddF(e.x, l, r.x);
        e.y = AddF(e.y, l, r.y);
    }
    static constexpr bool kInherits = false;
    static void Inherit(UZEL&, const UZEL&) {}
};

// The offsets ex and ey are stepped but not inherited, so a zero there stays zero.
struct KolonRule {
    using Row = KOLON;
    using Out = KOLON;
    static void Add(KOLON& e, const KOLON& r, int l) {
        e.number = Add16(e.number, l, r.number);
        e.node = Add16(e.node, l, r.node);
        e.hx = AddF(e.hx, l, r.hx);
        e.hy = AddF(e.hy, l, r.hy);
        e.ex = AddF(e.ex, l, r.ex);
        e.ey = AddF(e.ey, l, r.ey);
        e.length = AddF(e.length, l, r.length);
    }
    static constexpr bool kInherits = true;
    // The length is decided on the length itself, like the two section sizes.
    static void Inherit(KOLON& to, const KOLON& from) {
        to.hx = Inherited(to.hx, from.hx);
        to.hy = Inherited(to.hy, from.hy);
        to.length = Inherited(to.length, from.length);
    }
};

// Sizes and the two end values are inherited; e is not, so its zero is kept as entered.
struct BalkaRule {
    using Row = BALKA;
    using Out = BALKA;
    static void Add(BALKA& e, const BALKA& r, int l) {
        e.number = Add16(e.number, l, r.number);
        e.startNode = Add16(e.startNode, l, r.startNode);
        e.endNode = Add16(e.endNode, l, r.endNode);
        e.h = AddF(e.h, l, r.h);
        e.b = AddF(e.b, l, r.b);
        e.e = AddF(e.e, l, r.e);
        e.aStart = AddF(e.aStart, l, r.aStart);
        e.aEnd = AddF(e.aEnd, l, r.aEnd);
    }
    static constexpr bool kInherits = true;
    static void Inherit(BALKA& to, const BALKA& from) {
        to.h = Inherited(to.h, from.h);
        to.b = Inherited(to.b, from.b);
        to.aStart = Inherited(to.aStart, from.aStart);
        to.aEnd = Inherited(to.aEnd, from.aEnd);
    }
};

// The material is inherited like the thickness, with 0 standing for "not given"; e is left out.
struct StenaRule {
    using Row = STENA;
    using Out = STENA;
    static void Add(STENA& e, const STENA& r, int l) {
        e.number = Add16(e.number, l, r.number);
        e.startNode = Add16(e.startNode, l, r.startNode);
        e.endNode = Add16(e.endNode, l, r.endNode);
        e.h = AddF(e.h, l, r.h);
        e.e = AddF(e.e, l, r.e);
        e.material = Add16(e.material, l, r.material);
    }
    static constexpr bool kInherits = true;
    static void Inherit(STENA& to, const STENA& from) {
        to.h = Inherited(to.h, from.h);
        to.material = Inherited(to.material, from.material);
    }
};

// The only kind whose working record is larger than its row. Add and Inherit touch row fields
// only, so the areas are not changed here.
struct PlitaRule {
    using Row = PLITAROW;
    using Out = PLITA;
    static void Add(PLITA& e, const PLITAROW& r, int l) {
        e.number = Add16(e.number, l, r.number);
        e.A = AddU16(e.A, l, r.A);
        e.B = AddU16(e.B, l, r.B);
        e.C = AddU16(e.C, l, r.C);
        e.D = AddU16(e.D, l, r.D);
        e.h = AddF(e.h, l, r.h);
        e.aAB = AddF(e.aAB, l, r.aAB);
        e.aBC = AddF(e.aBC, l, r.aBC);
        e.aCD = AddF(e.aCD, l, r.aCD);
        e.aDA = AddF(e.aDA, l, r.aDA);
    }
    static constexpr bool kInherits = true;
    static void Inherit(PLITA& to, const PLITA& from) {
        to.h = Inherited(to.h, from.h);
        to.aAB = Inherited(to.aAB, from.aAB);
        to.aBC = Inherited(to.aBC, from.aBC);
        to.aCD = Inherited(to.aCD, from.aCD);
        to.aDA = Inherited(to.aDA, from.aDA);
    }
};

// Holes are keyed by the slab they belong to and inherit nothing, so several holes with the same
// slab stay independent.
struct DiraRule {
    using Row = DIRA;
    using Out = DIRA;
    static void Add(DIRA& e, const DIRA& r, int l) {
        e.slab = Add16(e.slab, l, r.slab);
        e.cx = AddF(e.cx, l, r.cx);
        e.cy = AddF(e.cy, l, r.cy);
        e.d = AddF(e.d, l, r.d);
        e.dx = AddF(e.dx, l, r.dx);
        e.dy = AddF(e.dy, l, r.dy);
    }
    static constexpr bool kInherits = false;
    static void Inherit(DIRA&, const DIRA&) {}
};

// The row part that a row writes into its element (for slabs, the first 100 bytes only).
template <typename Out, typename Row>
void CopyRowPart(Out& to, const Row& from) {
    // Keeps the copy inside the target when the two types differ, as they do for slabs.
    static_assert(sizeof(Out) >= sizeof(Row));
    std::memcpy(static_cast<void*>(&to), &from, sizeof(Row));
}

template <typename Out>
std::int16_t NumberOf(const Out& e) {
    // Hole records have no `number` member, so their slab number is used; the branch that does not
    // fit is not compiled.
    if constexpr (requires { e.number; }) {
        return e.number;
    } else {
        return e.slab;
    }
}

// After nodes 1, 2, 3, a row with L = 2, K = 2 and number 10 repeats nodes 2 and 3: l = 1 gives 12
// and 13, l = 2 gives 22 and 23, seven nodes in all.
template <typename Rule>
void Generate(const typename Rule::Row* rows, int count, typename Rule::Out* out) {
    using Row = typename Rule::Row;
    count = std::clamp(count, 0, kMaxElements);
    // First element of each number, for inheritance.
    std::unordered_map<std::int16_t, int> firstOfNumber;
    int made = 0;
    // The rows are read within the table even when the stored count cannot be reached.
    for (int j = 0; made < count && j < kMaxElements; ++j) {
        const Row& row = rows[j];
        const int rowStart = made;
        // The first element has nothing before it to repeat, so its row is taken as plain even
        // when L and K are set.
        if (row.L != 0 && row.K != 0 && made > 0) {
            // No more elements can be repeated than exist so far.
            const int a = std::min<int>(row.L, made);
            for (int l = 1; l <= row.K && made < count; ++l) {
                // The source is always the block that stood before this row, not the previous
                // copy; l already carries the full multiple of the step.
                for (int m = rowStart - a; m < rowStart && made < count; ++m) {
                    // The element is read back through its row part, so Out must begin with the
                    // same layout as Row.
                    CopyRowPart(out[made], reinterpret_cast<const Row&>(out[m]));
                    Rule::Add(out[made], row, l);
                    ++made;
                }
            }
        } else {
            CopyRowPart(out[made], row);
            ++made;
        }
        // A negative L or K makes no element, and the last element would then belong to an earlier
        // row.
        if (made == rowStart) continue;
        // The row's other elements are registered before the lookup, so its last element can also
        // inherit from one of them.
        for (int k = rowStart; k < made - 1; ++k) firstOfNumber.try_emplace(NumberOf(out[k]), k);
        auto& last = out[made - 1];
        if constexpr (Rule::kInherits) {
            // Only the last element made by the row inherits. A second beam 5 entered with h = 0
            // takes h from the first beam 5.
            if (made > 1) {
                auto it = firstOfNumber.find(NumberOf(last));
                if (it != firstOfNumber.end()) Rule::Inherit(last, out[it->second]);
            }
        }
        // Registered after the lookup so that an element does not find itself; try_emplace keeps
        // the earlier index if the number is known.
        firstOfNumber.try_emplace(NumberOf(last), made - 1);
    }
}

}  // namespace

void GenerateUzel(const INPUTBLOCK& input, UZEL* out) {
    Generate<UzelRule>(input.uzel, input.head.nodeCount, out);
}

void GenerateKolon(const INPUTBLOCK& input, KOLON* out) {
    Generate<KolonRule>(input.kolon, input.head.columnCount, out);
}

void GenerateBalka(const INPUTBLOCK& input, BALKA* out) {
    Generate<BalkaRule>(input.balka, input.beamGenCount, out);
}

void GenerateStena(const INPUTBLOCK& input, STENA* out) {
    Generate<StenaRule>(input.stena, input.wallGenCount, out);
}

void GeneratePlita(const INPUTBLOCK& input, PLITA* out) {
    Generate<PlitaRule>(input.plita, input.slabGenCount, out);
}

void GenerateDira(const INPUTBLOCK& input, DIRA* out) {
    Generate<DiraRule>(input.dira, input.head.holeCount, out);
}

void AttachPlitaOptions(const INPUTBLOCK& input, PLITA* slabs) {
    // The first record of each slab number, over all records: empty ones are passed over.
    std::unordered_map<std::int16_t, int> recordOf;
    for (int r = 0; r < kMaxElements; ++r) {
        // A record with number 0 is empty and must not be matched.
        const std::int16_t number = input.plitaArm[r].number;
        if (number != 0) recordOf.try_emplace(number, r);
    }
    const int count = std::min<int>(input.slabGenCount, kMaxElements);
    for (int i = 0; i < count; ++i) {
        auto it = recordOf.find(slabs[i].number);
        if (it != recordOf.end()) slabs[i].areas = input.plitaArm[it->second].areas;
    }
}
