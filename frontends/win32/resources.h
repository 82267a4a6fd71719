// SPDX-License-Identifier: MIT
#pragma once

// Resource ids of the Windows program, for the resource scripts and the C++ code alike.

#define IDI_PROGRAM 1 // the program icon: square pictures of the standard sizes, 16 to 256

// The pictures, decoded from the JPEGs at build time; the 2x and 3x drawings for dense screens.
#define IDB_CONSTANT_VOLTAGE 101
#define IDB_CONSTANT_VOLTAGE_2X 102
#define IDB_CONSTANT_CURRENT 103
#define IDB_CONSTANT_CURRENT_2X 104
#define IDB_CONSTANT_VOLTAGE_3X 105
#define IDB_CONSTANT_CURRENT_3X 106
