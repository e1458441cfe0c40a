// Global and local memory: blocks behind 16-bit handles, one table per heap. Moveable blocks
// never actually move while locked; a reallocation of a locked block must be allowed to move.
#include "kernel/kernel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A block larger than this is refused rather than handed to an allocator that may abort.
constexpr DWORD kMaxBlock = 0x40000000;
constexpr size_t kMaxBlocks = 65000;

// A new slot is opened while the table is smaller than this; after that the slot freed
// longest ago is taken. Handles so go round this many values at least before one comes back,
// and the table stays as large as the most blocks ever live at once.
constexpr size_t kRotation = 256;
constexpr uint32_t kNoSlot = 0xFFFFFFFF;

struct Block {
    void* memory = nullptr; // null: the slot is free
    DWORD size = 0;
    UINT flags = 0;
    unsigned locks = 0;
    uint32_t nextFree = kNoSlot; // the free list, oldest first
};

class Heap {
  public:
    // The whole table is reserved once, so that it never moves or grows in steps; only the
    // slots in use are ever touched.
    Heap() { m_blocks.reserve(kMaxBlocks); }

    HANDLE Alloc(UINT flags, DWORD bytes) {
        if (bytes > kMaxBlock) return 0;
        size_t slot = FreeSlot();
        if (slot == kNone) return 0;
        // One byte at least, so that a block of size 0 still has an address of its own.
        void* p =
            (flags & GMEM_ZEROINIT) ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
        if (!p) return 0;
        if (slot == m_blocks.size())
            m_blocks.emplace_back();
        else
            TakeFree(slot);
        m_blocks[slot] = Block{p, bytes, (UINT)(flags & ~GMEM_ZEROINIT), 0, kNoSlot};
        ++m_live;
        return (HANDLE)(slot + 1);
    }

    HANDLE ReAlloc(HANDLE h, DWORD bytes, UINT flags) {
        Block* b = Get(h);
        if (!b) return 0;
        if (flags & GMEM_MODIFY) {
            b->flags = (UINT)((b->flags & ~(GMEM_MOVEABLE | GMEM_DISCARDABLE)) |
                              (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE)));
            return h;
        }
        if (bytes > kMaxBlock) return 0;
        // A locked or fixed block may move only when the caller says it may.
        if ((b->locks > 0 || !(b->flags & GMEM_MOVEABLE)) && !(flags & GMEM_MOVEABLE) &&
            bytes > b->size)
            return 0;
        void* p = realloc(b->memory, bytes ? bytes : 1);
        if (!p) return 0;
        if ((flags & GMEM_ZEROINIT) && bytes > b->size)
            memset((char*)p + b->size, 0, bytes - b->size);
        b->memory = p;
        b->size = bytes;
        return h;
    }

    void* Lock(HANDLE h) {
        Block* b = Get(h);
        if (!b) return nullptr;
        if (b->flags & GMEM_MOVEABLE) ++b->locks;
        return b->memory;
    }

    BOOL Unlock(HANDLE h) {
        Block* b = Get(h);
        if (!b) return FALSE;
        if (b->locks > 0) --b->locks;
        return b->locks > 0;
    }

    HANDLE Free(HANDLE h) {
        Block* b = Get(h);
        if (!b) return h;
        free(b->memory);
        *b = Block{};
        --m_live;
        uint32_t slot = (uint32_t)(h - 1);
        if (m_freeTail == kNoSlot)
            m_freeHead = slot;
        else
            m_blocks[m_freeTail].nextFree = slot;
        m_freeTail = slot;
        return 0;
    }

    DWORD Size(HANDLE h) {
        Block* b = Get(h);
        return b ? b->size : 0;
    }

    UINT Flags(HANDLE h) {
        Block* b = Get(h);
        if (!b) return 0;
        return (UINT)((b->locks > 0xFF ? 0xFF : b->locks) | (b->flags & GMEM_DISCARDABLE));
    }

    HANDLE FromPointer(const void* p) {
        if (!p) return 0;
        for (size_t i = 0; i < m_blocks.size(); ++i)
            if (m_blocks[i].memory == p) return (HANDLE)(i + 1);
        return 0;
    }

  private:
    static constexpr size_t kNone = (size_t)-1;

    Block* Get(HANDLE h) {
        if (h == 0 || h > m_blocks.size()) return nullptr;
        Block* b = &m_blocks[h - 1];
        return b->memory ? b : nullptr;
    }

    size_t FreeSlot() const {
        if (m_live >= kMaxBlocks) return kNone;
        if (m_blocks.size() < kRotation || m_freeHead == kNoSlot)
            return m_blocks.size() < kMaxBlocks ? m_blocks.size() : kNone;
        return m_freeHead;
    }

    // Only the head is ever taken.
    void TakeFree(size_t slot) {
        m_freeHead = m_blocks[slot].nextFree;
        if (m_freeHead == kNoSlot) m_freeTail = kNoSlot;
    }

    std::vector<Block> m_blocks;
    size_t m_live = 0;
    uint32_t m_freeHead = kNoSlot, m_freeTail = kNoSlot;
};

Heap& GlobalHeap() {
    static Heap heap;
    return heap;
}

Heap& LocalHeap() {
    static Heap heap;
    return heap;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return GlobalHeap().Alloc(flags, bytes);
}
HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    return GlobalHeap().ReAlloc(mem, bytes, flags);
}
void* GlobalLock(HGLOBAL mem) {
    return GlobalHeap().Lock(mem);
}
BOOL GlobalUnlock(HGLOBAL mem) {
    return GlobalHeap().Unlock(mem);
}
HGLOBAL GlobalFree(HGLOBAL mem) {
    return GlobalHeap().Free(mem);
}
DWORD GlobalSize(HGLOBAL mem) {
    return GlobalHeap().Size(mem);
}
UINT GlobalFlags(HGLOBAL mem) {
    return GlobalHeap().Flags(mem);
}
HGLOBAL GlobalHandle(const void* pointer) {
    return GlobalHeap().FromPointer(pointer);
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return LocalHeap().Alloc(flags, bytes);
}
HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags) {
    return LocalHeap().ReAlloc(mem, bytes, flags);
}
void* LocalLock(HLOCAL mem) {
    return LocalHeap().Lock(mem);
}
BOOL LocalUnlock(HLOCAL mem) {
    return LocalHeap().Unlock(mem);
}
HLOCAL LocalFree(HLOCAL mem) {
    return LocalHeap().Free(mem);
}
UINT LocalSize(HLOCAL mem) {
    return (UINT)LocalHeap().Size(mem);
}
UINT LocalFlags(HLOCAL mem) {
    return LocalHeap().Flags(mem);
}
