// The facts the crash filter reports about a failure: the return addresses of the failing thread's stack
// and the loaded file that holds the faulting instruction, with the exception code. Both run inside the
// crash filter: no heap, no locks, no stdio.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crash_handler.h"

namespace Diagnostics {

/// How many frames past a full address array are counted at most.
inline constexpr int kMaxFramesBeyond = 101;

/// Fills `addresses` with up to `capacity` code addresses of the failing thread: first the faulting
/// instruction (the signal context's program counter), then each caller's return address. `count` is the
/// number filled, `framesBeyond` the frames seen after the array was full (at most 101). Without a
/// faulting instruction nothing is filled.
void CollectCrashStack(const Platform::CrashInfo& info, uintptr_t* addresses, int capacity, int& count,
                       int& framesBeyond);

/// The file name (without its folder, cut to the buffer and terminated) of the loaded file that holds the
/// faulting instruction, empty when none does, and the exception code.
void GetFaultModule(const Platform::CrashInfo& info, uint32_t& exceptionCode, char* name, size_t size);

/// True when the address lies in a loaded file's mapping: the file's full path (written whenever the file
/// is found), which of its mappings holds the address (counted from 1) and the offset from that mapping's
/// start.
bool GetAddressSection(uintptr_t address, char* path, size_t pathSize, int& section, uintptr_t& offset);

/// Each address made an offset from the load address of the file that holds it (addresses in no file are
/// kept as they are), in one reading of the memory map; at most 20 addresses.
void MakeModuleOffsets(const uintptr_t* addresses, int count, uint32_t* words);

}  // namespace Diagnostics
