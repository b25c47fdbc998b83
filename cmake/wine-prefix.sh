#!/usr/bin/env bash
# wine-prefix.sh setup|teardown PREFIX: the private Wine prefix of a test run.
# wine-prefix.sh template TEMPLATE: the build tree's template prefix, made anew for this run.
set -u
action=$1
. "$(dirname "$0")/wine-env.sh" "$2"
wine_require wine-prefix
case $action in
  setup) wine_setup_prefix || exit 1 ;;
  template) wine_make_template "$WINEPREFIX" again || exit 1 ;;
  teardown) wineserver -k >/dev/null 2>&1 || true ;;
  *) echo "usage: wine-prefix.sh setup|teardown PREFIX, or template TEMPLATE" >&2; exit 2 ;;
esac
