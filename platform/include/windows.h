// The API façade: everything a program written against the 16-bit API sees.
// Each header below holds one area; programs include this one.
#pragma once

#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/files.h"
#include "win/gdi.h"
#include "win/keys.h"
#include "win/memory.h"
#include "win/module.h"
#include "win/print.h"
#include "win/profile.h"
#include "win/strings.h"
#include "win/styles.h"
#include "win/tasks.h"
#include "win/types.h"
#include "win/user.h"
