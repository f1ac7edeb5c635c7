// The resource ids of the test printer driver TEST.DRV.
#pragma once

#define ID_TEST_PORTRAIT 101
#define ID_TEST_LANDSCAPE 102
