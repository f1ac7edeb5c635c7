// The resource ids of the test module SAMPLE.DLL.
#pragma once

#define IDS_GREETING 1
#define ID_SAMPLE_GREETING 101
#define ID_SAMPLE_SUM 102
