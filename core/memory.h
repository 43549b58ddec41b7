// MEMORY: the block allocator that keeps a list of the zero-filled blocks it hands out.
#pragma once

#include <cstdint>

// An allocator that owns the blocks it gives out. A block is freed only through the MEMORY that
// gave it; freeing anything else shows "==== not allocate %p" and frees nothing. Destroying the
// object frees every block still listed. When the system has no memory left the program ends with
// a box naming the owner and exit code 1, so callers never test for a null result.
//
// The list is a chain of nodes in the order of allocation, closed by one empty node; an empty
// list has no nodes at all. The class has no virtual operations; DESIGN, FILEWORK and FILEPRINT
// take it as their base part. Do not fill an object of it with zero bytes once it holds blocks.
class MEMORY {
public:
    struct Node {
        void* block;  // nullptr in the closing empty node
        Node* prev;
        Node* next;
        std::uint32_t size;
    };

    MEMORY() = default;
    // A list whose out-of-memory box names its owner (a static text, e.g. "Class FILEWORK").
    explicit MEMORY(const char* ownerName) : name(ownerName) {}
    ~MEMORY();
    MEMORY(const MEMORY&) = delete;
    MEMORY& operator=(const MEMORY&) = delete;

    // A new block of n zero bytes, recorded in the list. A request for 0 bytes gives a valid
    // block of its own (of size 0).
    void* Alloc(std::uint32_t n);
    // Alloc of count * size bytes (a plain 32-bit product).
    void* AllocArray(std::uint32_t count, std::uint32_t size);
    // Frees a block of this list; nullptr is ignored; any other pointer shows the box.
    void Free(void* block);
    // The fatal out-of-memory box with the requested size and the owner's name; never returns.
    [[noreturn]] void NoMemory(std::uint32_t n);

    // Frees every listed block and node and leaves the list empty.
    void ReleaseAll();

    const char* name = nullptr;
    Node* first = nullptr;
    Node* last = nullptr;

private:
    // The node of each listed block, so that freeing one does not walk the list; made with the
    // first block and gone with the last (a pointer, so that a MEMORY is still built before any
    // code runs).
    struct Index;
    Index* index_ = nullptr;
};

// The program-wide list: working arrays of the input editors, the design run and the output
// stage, and the two cut-section arrays.
extern MEMORY gMemory;
