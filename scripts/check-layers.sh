#!/usr/bin/env bash
# The layers point one way. Each folder may include only itself and the
# folders its line of the table names; every other include of our own code is
# rejected, as is SDL or fontconfig anywhere but the media layer.
#
#   media  <-  text, content, storage  <-  app  <-  playtest, editor, menus  <-  program  <-  tools
#   media  <-  script  <-  playtest/sim, playtest/solver, program, tools
#   text, content, storage, playtest/sim, script  <-  playtest/solver  <-  editor, program, tools
#
# The play-test simulation (playtest/sim) and its solver (playtest/solver) are
# plain C++: no shell, no screens. So is scripted input (script), in which
# the simulation replays runs and the solver writes them. The solver's folder
# also holds what is worked out from a run (its route, the timing windows,
# the report of a search), which the editor may run as the tool does.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A MAY_INCLUDE=(
  [media]=""
  [storage]="media"
  [script]="media"
  [text]="media"
  [content]="media storage"
  [playtest/sim]="media content storage script"
  [playtest/solver]="media text content storage playtest/sim script"
  [app]="media text content storage"
  [playtest]="media text content storage app playtest/sim"
  [editor]="media text content storage app playtest/sim playtest/solver script"
  [menus]="media text content storage app"
  [program]="media text content storage app playtest/sim playtest/solver playtest editor menus script"
  [tools]="media text content storage app playtest/sim playtest/solver playtest editor menus program script"
)

# The layer a source file or an included path belongs to.
layer_of() {
  case "$1" in
    playtest/sim/*) echo playtest/sim ;;
    playtest/solver/*) echo playtest/solver ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r -d '' file; do
  case "$file" in
    tools/*) from=tools ;;
    src/*) from=$(layer_of "${file#src/}") ;;
  esac
  if [[ -z ${MAY_INCLUDE[$from]+set} ]]; then
    echo "check-layers: $file is in a folder the layer table does not name" >&2
    status=1
    continue
  fi
  while IFS=: read -r line included; do
    # A name without a folder is a neighbour in the same folder.
    [[ $included == */* ]] || continue
    to=$(layer_of "$included")
    [[ $to == "$from" ]] && continue
    if [[ " ${MAY_INCLUDE[$from]} " != *" $to "* ]]; then
      echo "$file:$line: #include \"$included\"" >&2
      echo "check-layers: $from may not include $to" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/' || true)
  if [[ $from != media ]] && grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|fontconfig)' "$file" >&2; then
    echo "check-layers: the line above includes SDL or fontconfig outside src/media/" >&2
    status=1
  fi
done < <(find src tools -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z)
exit $status
