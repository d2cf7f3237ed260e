# What both ARM targets share. Libraries and headers come from the cross sysroot only; CMake package
# files may also come from the build machine, for the header-only JSON library (the same headers on every
# architecture) and for GoogleTest, which scripts/cross-test builds for the target into a prefix of its own.
set(CMAKE_C_COMPILER ${BRIMWELL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BRIMWELL_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${BRIMWELL_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Test discovery and ctest run the target's programs through the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${BRIMWELL_CROSS_QEMU};-L;/usr/${BRIMWELL_CROSS_TRIPLE})
