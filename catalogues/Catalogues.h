#pragma once

// Fixed tables the program carries. Plain data with free functions, so they
// can be read and tested without the kernel.
namespace catalogues {
} // namespace catalogues
