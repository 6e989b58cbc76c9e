# The test PC's shared shell functions, sourced by make-prefix, wine-exec, run-product and the
# end-to-end harness. A test PC is one Wine prefix with its own Xvfb display and its own wineserver;
# everything (display number, lock, processes) is keyed off the prefix, so every checkout, every
# developer and every test file can have one of their own side by side.

vq_pc_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
vq_root=$(cd "$vq_pc_dir/../.." && pwd)

export WINEDEBUG=${WINEDEBUG:--all}
# No .NET and no Internet Explorer engine: Wine would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

# vq_fixed_layout "$0" "$@": runs the calling script again, once, with the kernel's address layout
# fixed, which every program it starts inherits; called before the script changes folder. Under the
# randomised layout the kernel puts the heap of Wine's loader anywhere in the gigabyte above it, and now
# and then on the page at 0x7ffe0000 that Windows programs read the system's shared data from: that
# start fails ("failed to map the shared user data", shown only on Wine's error channel) and the program
# ends with code 1 before its first line, about one start in a thousand on a busy machine. A test run
# starts thousands.
vq_fixed_layout() {
  local personality
  personality=$(cat /proc/self/personality 2>/dev/null) || return 0
  (((0x$personality & 0x0040000) != 0)) && return 0
  # Tried once already: the kernel refused the layout, and the script runs as it is.
  [ -n "${VQ_FIXED_LAYOUT_TRIED:-}" ] && return 0
  setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null || return 0
  local script
  script=$(realpath -- "$1")
  shift
  export VQ_FIXED_LAYOUT_TRIED=1
  exec setarch "$(uname -m)" --addr-no-randomize "$BASH" "$script" "$@"
}

# The default prefix of unit tests and ./dev run, unless the caller has its own WINEPREFIX.
vq_default_prefix() { echo "${WINEPREFIX:-$vq_root/build/wine/test}"; }

# Seconds that an idle wineserver (and with it the display) stays up for the next program.
vq_server_persist=${VQ_WINESERVER_PERSIST:-300}

# vq_locked PREFIX COMMAND...: runs the command holding the prefix's lock, which serialises the
# making of the prefix and the start of its display and server between parallel callers.
vq_locked() {
  local prefix=$1
  shift
  mkdir -p "$(dirname "$prefix")"
  (
    flock -w 300 9 || {
      echo "test PC: timed out waiting for $prefix.lock" >&2
      exit 1
    }
    "$@"
  ) 9>"$prefix.lock"
}

vq_display_alive() {
  [ -e "/tmp/.X11-unix/X$1" ] && xdpyinfo -display ":$1" >/dev/null 2>&1
}

# vq_display_of PREFIX: the display number of this prefix. VQ_DISPLAY chooses it (the end-to-end
# tests take :80 to :89); otherwise the prefix keeps the number it was given, which comes from its
# path and is moved up past displays that are taken.
vq_display_of() {
  local prefix=$1
  if [ -n "${VQ_DISPLAY:-}" ]; then
    echo "${VQ_DISPLAY#:}"
    return
  fi
  local file="$prefix/.vq-display"
  if [ -f "$file" ]; then
    cat "$file"
    return
  fi
  local number=$((100 + $(printf '%s' "$prefix" | cksum | cut -d' ' -f1) % 400))
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
  echo "$number" >"$file"
  echo "$number"
}

# vq_make_prefix PREFIX: makes the prefix as a copy of the template, unless it exists and was copied
# from the template as it is now; an older one of ours is ended and made again.
vq_make_prefix() {
  local prefix=$1
  if [ -f "$prefix/system.reg" ]; then
    "$vq_pc_dir/make-prefix" --current "$prefix" && return 0
    # Only a prefix these scripts made or used is made again; any other is left as it is.
    [ -f "$prefix/.vq-made-from" ] || [ -f "$prefix/.vq-display" ] || return 0
    echo "test PC: $prefix is older than the PC (a stand-in or a step changed); making it again" >&2
    local display
    display=$(cat "$prefix/.vq-display" 2>/dev/null || true)
    vq_pc_stop "$prefix"
    rm -rf "$prefix"
    "$vq_pc_dir/make-prefix" "$prefix" >&2
    [ -z "$display" ] || echo "$display" >"$prefix/.vq-display"
    return 0
  fi
  "$vq_pc_dir/make-prefix" "$prefix" >&2
}

# vq_start_system_processes NUMBER PREFIX: starts Wine's own services and desktop with no terminal.
# They live as long as the server, and the first program of a prefix would otherwise hand them its
# output: CTest would then wait for them to close it, until the server's persistence runs out. When
# they run already, nothing new stays.
vq_start_system_processes() {
  local number=$1 prefix=$2
  DISPLAY=:$number WINEPREFIX=$prefix setsid wine explorer.exe /desktop </dev/null >/dev/null 2>&1 9>&- &
  DISPLAY=:$number WINEPREFIX=$prefix wine cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
}

# vq_start_display NUMBER PREFIX: starts Xvfb on the display; fails when it does not come up.
vq_start_display() {
  local number=$1 prefix=$2
  rm -f "/tmp/.X$number-lock" "/tmp/.X11-unix/X$number"
  setsid Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp -ac </dev/null >"$prefix.xvfb.log" 2>&1 9>&- &
  echo "$!" >"$prefix.xvfb.pid"
  local tries
  for tries in $(seq 100); do
    vq_display_alive "$number" && return 0
    sleep 0.05
  done
  echo "test PC: Xvfb did not start on :$number (see $prefix.xvfb.log)" >&2
  return 1
}

# vq_pc_up PREFIX: makes the prefix if needed and starts its display and server; prints the display.
vq_pc_up_locked() {
  local prefix=$1 number started=""
  vq_make_prefix "$prefix"
  number=$(vq_display_of "$prefix")
  if ! vq_display_alive "$number"; then
    vq_start_display "$number" "$prefix" >&2
    started=yes
  fi
  # A server that persists for the next program; nothing happens when one runs already.
  WINEPREFIX=$prefix wineserver -p"$vq_server_persist" </dev/null >/dev/null 2>&1 9>&- || true
  vq_start_system_processes "$number" "$prefix"
  if [ -n "$started" ]; then
    # The display lives as long as the server: once it has been idle for its persistence, both end.
    WINEPREFIX=$prefix setsid bash -c 'wineserver -w; kill "$1" 2>/dev/null' _ "$(cat "$prefix.xvfb.pid")" \
      </dev/null >/dev/null 2>&1 9>&- &
  fi
  echo "$number"
}
vq_pc_up() { vq_locked "$1" vq_pc_up_locked "$1"; }

# vq_prefix_pids PREFIX: the processes started in the prefix (their WINEPREFIX names it).
vq_prefix_pids() {
  local entry pid
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    [ "$pid" = "$$" ] && continue
    { tr '\0' '\n' <"$entry/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$1" && echo "$pid"
  done
  return 0
}

# vq_pc_down PREFIX: ends every program of the prefix, its server and its display. A program whose
# server has gone (Wine's server can crash) waits for ever, so the prefix's processes are also ended by
# their ids.
vq_pc_down() {
  local prefix=$1 pids
  WINEPREFIX=$prefix timeout 10 wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix timeout 10 wineserver -w 2>/dev/null || true
  pids=$(vq_prefix_pids "$prefix")
  # shellcheck disable=SC2086
  [ -z "$pids" ] || kill -9 $pids 2>/dev/null || true
  vq_stop_display "$prefix"
}

# vq_pc_stop PREFIX: ends the prefix's Wine programs, its server and its display, but no other
# process: the caller (and its shell) may carry the prefix in its environment.
vq_pc_stop() {
  local prefix=$1
  WINEPREFIX=$prefix timeout 10 wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix timeout 10 wineserver -w 2>/dev/null || true
  vq_stop_display "$prefix"
}

vq_stop_display() {
  if [ -f "$1.xvfb.pid" ]; then
    kill "$(cat "$1.xvfb.pid")" 2>/dev/null || true
    rm -f "$1.xvfb.pid"
  fi
}
