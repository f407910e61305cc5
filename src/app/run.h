#pragma once

namespace zelvanor {

// The whole native start-up; returns only when the window has closed.
int run(int argc, char** argv);

}  // namespace zelvanor
