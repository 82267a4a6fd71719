// SPDX-License-Identifier: MIT
#pragma once

// Resource ids of the Windows program, for the resource scripts and the C++ code alike.

// The program's icon, the first of the program file: the drawn icon of 70 x 72, its 2x drawing,
// then square pictures of the standard sizes, 16 to 256. The second, the squares alone, is the
// icon of the Start menu entry and of the uninstall entry (packaging/windows), which Windows shows
// in square places.
#define IDI_PROGRAM 1
#define IDI_SQUARES 2

// The pictures, decoded from the JPEGs and compressed with zlib at build time (RCDATA, see
// bake_images.py); the 2x and 3x drawings for dense screens.
#define IDB_CONSTANT_VOLTAGE 101
#define IDB_CONSTANT_VOLTAGE_2X 102
#define IDB_CONSTANT_CURRENT 103
#define IDB_CONSTANT_CURRENT_2X 104
#define IDB_CONSTANT_VOLTAGE_3X 105
#define IDB_CONSTANT_CURRENT_3X 106
