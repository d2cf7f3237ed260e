#pragma once
// Order values of the component types whose place in every pass matters. Within a pass components run
// by ascending order value, then in the order they were added.
namespace Brimwell::Engine::ExecutionOrder {

inline constexpr int Host = -1000;
inline constexpr int CameraFitter = -100;
inline constexpr int CanvasScaler = -90;
inline constexpr int SafeArea = -80;
inline constexpr int Default = 0;
inline constexpr int BoardView = 100;

}  // namespace Brimwell::Engine::ExecutionOrder
