# Cross build for 64-bit ARM phones (arm64-v8a) with Debian's cross compiler; the tests run under
# qemu-aarch64 with the cross sysroot as its library root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BRIMWELL_CROSS_TRIPLE aarch64-linux-gnu)
set(BRIMWELL_CROSS_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
