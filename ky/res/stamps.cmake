# Writes the build stamps of KY as a resource-script fragment.
#   cmake -DOUT=<file> -DVERSION=<x.y> -DEDITION=<word> -P stamps.cmake
# The date and time are those of the build, or of SOURCE_DATE_EPOCH (in UTC)
# when it is set, so that a build can be reproduced.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(utc UTC)
else()
  set(utc "")
endif()
string(TIMESTAMP month "%B" ${utc})
string(TIMESTAMP day "%d" ${utc})
string(TIMESTAMP year "%Y" ${utc})
string(TIMESTAMP hour24 "%H" ${utc})
string(TIMESTAMP minsec "%M:%S" ${utc})

# Day without a leading zero: "December 5, 2026".
math(EXPR day "${day}")
set(date "${month} ${day}, ${year}")

# Twelve-hour clock: 00 is 12 AM, 12 is 12 PM.
math(EXPR hour "${hour24} % 12")
if(hour EQUAL 0)
  set(hour 12)
endif()
if(hour24 LESS 12)
  set(half AM)
else()
  set(half PM)
endif()
if(hour LESS 10)
  set(hour "0${hour}")
endif()
set(time "${hour}:${minsec} ${half}")

set(version "Version ${VERSION} (${EDITION}) ")

# Each stamp: its line, a carriage return and line feed, then zero bytes up
# to the 34 bytes of the field that receives it (at least two).
function(stamp_data text out)
  string(LENGTH "${text}" n)
  math(EXPR zeros "34 - ${n} - 2")
  if(zeros LESS 2)
    set(zeros 2)
  endif()
  string(REPEAT "\\0" ${zeros} pad)
  set(${out} "\"${text}\\r\\n${pad}\"" PARENT_SCOPE)
endfunction()
stamp_data("${date}" date_data)
stamp_data("${time}" time_data)
stamp_data("${version}" version_data)

set(content "// Build stamps, written at build time. Do not edit.
KY_STAMP_NUMBER KY_TYPE_DATE_STAMP
BEGIN
    ${date_data}
END

KY_STAMP_NUMBER KY_TYPE_TIME_STAMP
BEGIN
    ${time_data}
END

KY_STAMP_NUMBER KY_TYPE_VERSION
BEGIN
    ${version_data}
END
")
# Rewrite only on change, so that an unchanged stamp does not rebuild.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${content}")
