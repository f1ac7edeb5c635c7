// The application state record (an extension of this platform). Each running
// instance of a program owns one 64 KiB data segment, laid out as a module
// definition file of the period would: a reserved header, the program's
// application state record (its globals, all zero at start), a stack reserve
// and the local heap filling the rest. A program declares the layout once, at
// namespace scope in one of its files:
//   KY_PROGRAM(KY, AppState, 0x2000, 0x2000)   // module, state record, heap, stack
// and reaches its record through GetAppStateRecord.
#pragma once

#include "win/types.h"

// The size of an instance's data segment.
#define APP_SEGMENT_SIZE 0x10000

// Records the program's module name, the size of its application state
// record, and the initial local heap and stack sizes of its data segment (as
// HEAPSIZE and STACKSIZE of a module definition). A second declaration
// replaces the first. Answers TRUE, so that it can initialise a static.
BOOL DeclareProgram(LPCSTR lpszModule, DWORD cbState, DWORD cbHeap, DWORD cbStack);

// Declares the program: its module name, its application state record type,
// and the local heap and stack sizes of its data segment.
#define KY_PROGRAM(module, StateType, heap_size, stack_size)           \
    [[maybe_unused]] static const BOOL ky_program_##module =           \
        DeclareProgram(#module, static_cast<DWORD>(sizeof(StateType)), \
                       static_cast<DWORD>(heap_size), static_cast<DWORD>(stack_size))

// The application state record of the instance whose code runs on this
// thread, or null when no instance runs here or its record is smaller than
// cbWanted bytes.
LPVOID GetAppStateRecord(DWORD cbWanted);
