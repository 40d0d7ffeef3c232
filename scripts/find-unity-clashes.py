#!/usr/bin/env python3
"""Finds file-local names that two files of one unity-built target share.

A unity build compiles several .cpp files of a target as one translation unit, so the
names each file keeps to itself (anonymous namespaces, static functions and variables,
file-level "using namespace", macros, logging categories) meet. Equal names break the
build or, worse, let one file's call pick the other file's overload. The files of each
target are read from the unity sources CMake wrote into the build folder, so files in
VEL_UNITY_ALONE (cmake/build_speed.cmake), which are compiled on their own, are not there.

    scripts/find-unity-clashes.py [BUILD_DIR]    # exit code 1 and a list when names clash
"""
import collections
import glob
import os
import re
import sys

def unity_targets(build_dir):
    """Target -> source files of its unity translation units, as CMake wrote them."""
    targets = collections.defaultdict(list)
    for unit in sorted(glob.glob(os.path.join(build_dir, '**', 'Unity', 'unity_*_cxx.cxx'), recursive=True)):
        target = os.path.basename(os.path.dirname(os.path.dirname(unit)))[:-len('.dir')]
        for path in re.findall(r'^#include "([^"]+)"', open(unit).read(), re.M):
            # Files the build generates (compiled QML) keep their names in namespaces of their own;
            # a source that no longer exists belongs to a unity file left over from an older tree.
            if not os.path.abspath(path).startswith(os.path.abspath(build_dir) + os.sep) and os.path.exists(path):
                targets[target].append(path)
    return targets


def strip(source):
    source = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', source, flags=re.S)
    source = re.sub(r'"(\\.|[^"\\\n])*"', '""', source)
    source = re.sub(r"'(\\.|[^'\\\n])*'", "''", source)
    source = re.sub(r'//[^\n]*', '', source)
    return re.sub(r'/\*.*?\*/', '', source, flags=re.S)


def top_level(body):
    """The text of a block without its nested blocks; each nested block ends a declaration."""
    out, depth = [], 0
    for ch in body:
        if ch == '{':
            depth += 1
            if depth == 1:
                out.append(';')
        elif ch == '}':
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def declared_name(decl):
    decl = ' '.join(decl.split())
    if not decl or decl.startswith('#'):
        return None
    m = re.match(r'(?:template\s*<[^>]*>\s*)?(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)', decl)
    if m:
        return m.group(1)
    m = re.match(r'using\s+(\w+)\s*=', decl)
    if m:
        return m.group(1)
    eq, paren = decl.find('='), decl.find('(')
    if eq >= 0 and (paren < 0 or eq < paren):
        m = re.search(r'(\w+)\s*(?:\[[^\]]*\])?\s*=', decl)
        return m.group(1) if m else None
    m = re.search(r'(\w+)\s*\(', decl)
    if m:
        return m.group(1)
    m = re.search(r'(\w+)\s*(?:\[[^\]]*\])?\s*$', decl)
    return m.group(1) if m else None


def local_names(path):
    source = strip(open(path, encoding='utf-8').read())
    names = set()
    names.update('macro ' + m for m in re.findall(r'^\s*#\s*define\s+(\w+)', source, re.M))
    names.update('using namespace ' + m for m in re.findall(r'^using\s+namespace\s+([\w:]+)', source, re.M))
    names.update('logging category ' + m for m in re.findall(r'Q_LOGGING_CATEGORY\(\s*(\w+)', source))
    names.update(re.findall(r'^static\s+[^;{(=]*?(\w+)\s*[(=\[{]', source, re.M))
    for m in re.finditer(r'\bnamespace\s*\{', source):
        depth, end = 1, m.end()
        while depth and end < len(source):
            depth += {'{': 1, '}': -1}.get(source[end], 0)
            end += 1
        for decl in top_level(source[m.end():end - 1]).split(';'):
            name = declared_name(decl)
            if name:
                names.add(name)
    return names


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else 'build'
    targets = unity_targets(build_dir)
    if not targets:
        print(f'no unity translation units below {build_dir}')
        return 1
    clashes = 0
    for target, files in sorted(targets.items()):
        where = collections.defaultdict(list)
        for f in files:
            for name in local_names(f):
                where[name].append(f)
        for name, places in sorted(where.items()):
            if len(places) > 1:
                clashes += 1
                print(f'{target}: "{name}" in {", ".join(places)}')
    if clashes:
        print('Rename the names, or add one of the files to VEL_UNITY_ALONE in cmake/build_speed.cmake.')
        return 1
    print(f'{sum(len(f) for f in targets.values())} files in {len(targets)} unity targets: no shared file-local names')
    return 0


if __name__ == '__main__':
    sys.exit(main())
