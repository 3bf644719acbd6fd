/*
 * Wraps glibc's malloc_trim; the zero asks for no extra padding at the top.
 */
#include "engine/core/Memory.hpp"

#include <malloc.h>

namespace engine::Memory {

void ReturnFreePages() { malloc_trim(0); }

}  // namespace engine::Memory
