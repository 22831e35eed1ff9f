#!/usr/bin/env bash
# Installs the browser tests' one npm package (playwright-core, as package-lock.json pins it) when it is
# missing; never a browser: the tests drive Debian's /usr/bin/chromium.
set -euo pipefail
cd "$(dirname "$0")"
want=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
have=$(node -p "try { require('./node_modules/playwright-core/package.json').version } catch { '' }")
[[ $have == "$want" ]] && exit 0
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
