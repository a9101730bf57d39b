#!/usr/bin/env bash
# tools/commit-msg: each message and the warning it must print (none: empty); never blocks.
set -u
hook=$(dirname "$0")/../../tools/commit-msg
long=$(printf 'x%.0s' $(seq 73))
wide="Renderer: a 2× frame in bands on four threads ××××××××××××××××××××××××"
fails=0
check() {
  local msg=$1 want=$2 f out
  f=$(mktemp)
  printf '%b' "$msg" >"$f"
  out=$(bash "$hook" "$f" 2>&1) || { echo "blocked: $msg"; fails=1; }
  rm -f "$f"
  if [ -z "$want" ] && [ -n "$out" ]; then echo "unexpected for '$msg': $out"; fails=1; fi
  if [ -n "$want" ] && [[ "$out" != *"$want"* ]]; then echo "missing '$want' for '$msg'"; fails=1; fi
}
check 'docs: a subject\n\nWhy, and how much.\n' ''
check "$wide\n" ''
check "$long\n" 'has 73 characters'
check 'docs: a subject.\n' 'full stop'
check 'docs: a subject that\nruns on\n' 'runs on'
check '# a comment git drops\ndocs: a subject\n' ''
check 'docs: a subject\n\n# ------------------------ >8 ------------------------\nx.\n' ''
exit $fails
