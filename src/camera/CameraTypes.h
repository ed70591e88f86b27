#pragma once
// The orbit camera's enumerations and the registration of the camera folder's types.

#include "platform/reflect/EnumTable.h"

namespace StandardConfigurator {

// How the screen is turned relative to the device's natural orientation.
enum class Orientation { Normal, CW, CCW, UpsideDown };
KORVAN_ENUM_TABLE(Orientation, {"Normal", 0}, {"CW", 1}, {"CCW", 2}, {"UpsideDown", 3})

// What the current gesture does to the orbit camera.
enum class ControlModes { None, Orbit, Pan, Zoom };
KORVAN_ENUM_TABLE(ControlModes, {"None", 0}, {"Orbit", 1}, {"Pan", 2}, {"Zoom", 3})

// Which way a pan button moves the pivot.
enum class PanDirection { Up, Down, Left, Right };
KORVAN_ENUM_TABLE(PanDirection, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3})

// Which way a zoom button moves the camera.
enum class ZoomDirection { In, Out };
KORVAN_ENUM_TABLE(ZoomDirection, {"In", 0}, {"Out", 1})

// Registers the orbit camera and its on-screen controls with the type registry.
void RegisterCameraTypes();

}  // namespace StandardConfigurator
