// The exchange between KY and the Database Administrator (DBA): what the two
// programs fix of each other, declared once for both of them, their tests and
// their benchmarks.
//
// The DBA's main window has the class DBA_CLASS and the title DBA_TITLE; KY
// finds it by both and starts a DBA with DBA_START_COMMAND. The programs talk
// through six registered window messages (registered in the order of
// DBA_MESSAGE_NAMES) and exchange files named in global atoms:
//
//   TamorInitiate  KY -> DBA, posted: wParam KY's frame (KY found the DBA at start-up)
//   TamorLogOff    DBA -> KY: the DBA is going away
//   TamorLogOn     DBA -> KY: wParam the DBA's main window
//   TamorQuery     KY -> DBA, posted: wParam the frame to answer, lParam
//                  (request file's atom, pad)
//   TamorResponse  DBA -> KY's frame: lParam (response file's atom, the pad of the query)
//   TamorStatus    KY -> DBA, sent: wParam the frame; non-zero when a query would be taken
//
// An exchange file is a chain of records, little-endian, without a file
// header or gaps: each record is a 6-byte header (16-bit type, 32-bit offset of
// the byte after the record's data; 0 in RecEnd) followed by its data. A file
// begins with RecVersion holding EXCHANGE_VERSION and ends with RecEnd.
#pragma once

#include <cstdint>

// The DBA's main window, the command line that starts a DBA, and the class
// of KY's frame windows, which the DBA greets when it starts.
inline constexpr char DBA_CLASS[] = "TamorDba";
inline constexpr char DBA_TITLE[] = "Dba";
inline constexpr char DBA_START_COMMAND[] = "dba /s+";
inline constexpr char KY_FRAME_CLASS[] = "Ky";

// The names of the registered messages.
inline constexpr char DBA_MSG_INITIATE[] = "TamorInitiate";
inline constexpr char DBA_MSG_LOGOFF[] = "TamorLogOff";
inline constexpr char DBA_MSG_LOGON[] = "TamorLogOn";
inline constexpr char DBA_MSG_QUERY[] = "TamorQuery";
inline constexpr char DBA_MSG_RESPONSE[] = "TamorResponse";
inline constexpr char DBA_MSG_STATUS[] = "TamorStatus";

// All six in the order in which they are registered (the order of the block
// of message numbers in KY's application state).
inline constexpr const char* DBA_MESSAGE_NAMES[] = {DBA_MSG_INITIATE, DBA_MSG_LOGOFF,
                                                    DBA_MSG_LOGON,    DBA_MSG_QUERY,
                                                    DBA_MSG_RESPONSE, DBA_MSG_STATUS};
inline constexpr int DBA_MESSAGE_COUNT = 6;
static_assert(sizeof DBA_MESSAGE_NAMES / sizeof DBA_MESSAGE_NAMES[0] == DBA_MESSAGE_COUNT);

// Exchange files live in the user's private temporary folder. KY names its
// requests with GetTempFileName and the prefix REQUEST_FILE_PREFIX; the DBA
// names its responses "DBA" and five hex digits ".RSP" and writes each under a
// temporary name that begins with the response's. The patterns find what a
// program that has gone left behind (RemoveStaleTempFiles).
inline constexpr char REQUEST_FILE_PREFIX[] = "ky";
inline constexpr char REQUEST_FILE_PATTERN[] = "~KY????.TMP";
inline constexpr char RESPONSE_FILE_PATTERN[] = "DBA?????.RSP";
inline constexpr char RESPONSE_PART_PATTERN[] = "DBA?????.RSP.part*";

// Record types of an exchange file (type 2 is not used).
enum RecordType : std::uint16_t {
    RecErrorText = 0,    // response: the DBA's error message, with its NUL
    RecExpected = 1,     // response: expected tokens, NUL-terminated texts ended by an empty one
    RecErrorSource = 3,  // response: source of the error, with its NUL
    RecErrorLine = 4,    // response: 16-bit line number of the error
    RecCounts = 5,       // response: rows deleted, inserted, selected, updated (32 bits each)
    RecEnd = 6,          // both: no data, next 0; the last record
    RecText = 7,         // request: the query text; response: the derived table
    RecElapsed = 8,      // response: execution time in milliseconds (32 bits)
    RecErrorSpan = 9,    // response: three words; offset and length of the error text
    RecUserId = 10,      // request: the user id, with its NUL
    RecPassword = 11,    // request: the password, with its NUL
    RecVersion = 12,     // both: 16-bit format version, the first record of every file
};

// The format version both programs write and read.
inline constexpr std::uint16_t EXCHANGE_VERSION = 1;

// The header of a record as it lies in the file.
#pragma pack(push, 1)
struct RecordHeader {
    std::uint16_t type;
    std::uint32_t next;
};
#pragma pack(pop)
inline constexpr std::uint32_t RECORD_HEADER_SIZE = 6;
static_assert(sizeof(RecordHeader) == RECORD_HEADER_SIZE, "a record header is 6 bytes in the file");
