#!/usr/bin/env bash
# Builds Tarvo (with its resource set beside the executable) and starts it; arguments are passed on (for example -superuser).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/normal -j "$(nproc)" --target tarvo
if [ ! -x build/normal/tarvo ]; then
  echo "The build did not produce build/normal/tarvo." >&2
  exit 1
fi
exec build/normal/tarvo "$@"
