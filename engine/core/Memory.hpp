#pragma once
// engine/core: the process's own heap.

namespace engine::Memory {

// Hands the allocator's free pages back to the system (those inside the heap too, not
// only its top). For the ends of phases that free much at once (start-up, loading);
// it walks every free block, so not for every frame.
void ReturnFreePages();

}  // namespace engine::Memory
