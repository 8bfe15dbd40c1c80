#!/usr/bin/env bash
# Sets up and builds as scripts/setup.sh does, with warnings as errors, checks the sources' format
# and runs the whole test suite. .ci/run calls this.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DSTENCILRY_WERROR=ON
# The sources' format, where clang-format is installed (scripts/setup.sh installs it).
if command -v clang-format >/dev/null; then
    scripts/check-format.sh
fi
ctest --test-dir build --output-on-failure
