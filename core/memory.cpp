// The block allocator and the program-wide list.
#include "core/memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "core/message_boxes.h"
#include "core/strings.h"
#include "platform/string_table.h"

MEMORY gMemory;

struct MEMORY::Index {
    using Map = std::unordered_map<const void*, Node*>;
    Map nodes;
};

namespace {

// Texts of the string table (looked up directly: LoadStr's buffer may hold a caller's text).
constexpr int kNotAllocatedText = 19003;  // "==== not allocate %p"
constexpr int kNoMemoryText = 19004;      // "Not memory. Size :"

// The system heap; a separate function so that every request goes one way.
void* TakeZeroed(std::uint32_t n) { return std::calloc(n == 0 ? 1 : n, 1); }

}  // namespace

MEMORY::~MEMORY() { ReleaseAll(); }

void MEMORY::ReleaseAll() {
    Node* node = first;
    while (node) {
        Node* next = node->next;
        std::free(node->block);
        std::free(node);
        node = next;
    }
    first = nullptr;
    last = nullptr;
    delete index_;
    index_ = nullptr;
}

void* MEMORY::Alloc(std::uint32_t n) {
    void* block = TakeZeroed(n);  // zero-filled as it comes
    Node* node = static_cast<Node*>(TakeZeroed(sizeof(Node)));
    if (!first) {
        Node* empty = static_cast<Node*>(TakeZeroed(sizeof(Node)));
        if (empty) {
            first = empty;
            last = empty;
        }
    }
    if (!index_ && first) index_ = new (std::nothrow) Index;
    if (!first || !block || !node || !index_) {
        std::free(block);
        std::free(node);
        NoMemory(n);
    }
    // The closing empty node receives the block; the new node closes the list.
    last->block = block;
    last->size = n;
    last->next = node;
    node->prev = last;
    index_->nodes[block] = last;
    last = node;
    return block;
}

void* MEMORY::AllocArray(std::uint32_t count, std::uint32_t size) {
    return Alloc(static_cast<std::uint32_t>(count * size));
}

void MEMORY::Free(void* block) {
    if (!block) return;
    const auto found = index_ ? index_->nodes.find(block) : Index::Map::iterator{};
    if (!index_ || found == index_->nodes.end()) {
        const char* format = FindString(kNotAllocatedText);
        MsgBoxNoOwner(format ? format : "%p", block);
        return;
    }
    Node* node = found->second;
    index_->nodes.erase(found);
    if (node->prev) node->prev->next = node->next;
    node->next->prev = node->prev;
    if (node == first) first = node->next;
    std::free(node->block);
    std::free(node);
    if (first == last) {  // only the closing empty node is left
        std::free(first);
        first = nullptr;
        last = nullptr;
        delete index_;
        index_ = nullptr;
    }
}

void MEMORY::NoMemory(std::uint32_t n) {
    char size[16];
    std::snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(n));
    FatalBox(Str(kNoMemoryText), size, name, nullptr);
}
