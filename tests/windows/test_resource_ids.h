// Resource ids of the utility test program, shared by test_resources.rc and the tests.
#pragma once

#define PX_TEST_BINARY 101
#define PX_TEST_PICTURE 102
#define PX_TEST_EMPTY 103
#define PX_TEST_NOT_A_PICTURE 104
