#!/usr/bin/env bash
# Builds Tarvo and starts it; arguments are passed on (for example -superuser).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/normal -j "$(nproc)"
if [ -x build/normal/tarvo ]; then
  exec build/normal/tarvo "$@"
else
  echo "The front end is not built yet: the libraries and tests were built, there is no program to start."
fi
