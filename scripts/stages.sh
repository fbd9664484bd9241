# The stages of a long command (scripts/test.sh): declared one line each, then run in
# order with a banner, a line and the time for each, and a closing summary of them all.
#   stage NAME COMMAND [ARG...]   declares a stage (nothing runs yet)
#   run_stages [NAME...]          runs every stage, or only those named; stops at the
#                                 first that fails, after the summary, with its status
# shellcheck shell=bash

_stage_names=()
_stage_commands=()

stage() {
  local name=$1
  shift
  _stage_names+=("$name")
  _stage_commands+=("$(printf '%q ' "$@")")
}

_stage_now() { date +%s%N; }
_stage_secs() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e9 }'; }

run_stages() {
  local -a pick=("$@") lines=()
  local i name known total=0 status=0
  for name in "${pick[@]}"; do
    known=0
    for i in "${!_stage_names[@]}"; do [ "${_stage_names[$i]}" = "$name" ] && known=1; done
    if ((!known)); then
      echo "no stage '$name' (there are: ${_stage_names[*]})" >&2
      return 2
    fi
  done
  local -a run=()
  for i in "${!_stage_names[@]}"; do
    if ((${#pick[@]} == 0)); then
      run+=("$i")
    else
      for name in "${pick[@]}"; do [ "${_stage_names[$i]}" = "$name" ] && run+=("$i"); done
    fi
  done
  local -a names=()
  for i in "${run[@]}"; do names+=("${_stage_names[$i]}"); done
  echo "=== ${#run[@]} stages: ${names[*]}"
  local n=0 t0 dt
  for i in "${run[@]}"; do
    n=$((n + 1))
    name=${_stage_names[$i]}
    echo "=== [$n/${#run[@]}] $name: ${_stage_commands[$i]}"
    t0=$(_stage_now)
    status=0
    eval "${_stage_commands[$i]}" || status=$?
    dt=$(($(_stage_now) - t0))
    total=$((total + dt))
    if ((status)); then
      lines+=("$(printf '%-14s %-16s %8s s' "$name" "FAILED (exit $status)" "$(_stage_secs "$dt")")")
      echo "=== [$n/${#run[@]}] $name FAILED (exit $status) after $(_stage_secs "$dt") s"
      break
    fi
    lines+=("$(printf '%-14s %-16s %8s s' "$name" ok "$(_stage_secs "$dt")")")
    echo "=== [$n/${#run[@]}] $name ok in $(_stage_secs "$dt") s"
  done
  # The stages after a failure did not run.
  local shown=${#lines[@]}
  for i in "${run[@]:$shown}"; do lines+=("$(printf '%-14s %-16s' "${_stage_names[$i]}" "not run")"); done
  echo "=== summary ($(_stage_secs "$total") s):"
  printf '    %s\n' "${lines[@]}"
  return "$status"
}
