#pragma once

/** The program's name, as its messages start with it. */
constexpr auto toolName = "kelvaro-render";
