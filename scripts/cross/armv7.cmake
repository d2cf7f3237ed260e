# Cross build for 32-bit ARM phones (armeabi-v7a, hard float) with Debian's cross compiler; the tests
# run under qemu-arm with the cross sysroot as its library root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(BRIMWELL_CROSS_TRIPLE arm-linux-gnueabihf)
set(BRIMWELL_CROSS_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
