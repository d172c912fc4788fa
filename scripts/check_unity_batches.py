#!/usr/bin/env python3
"""Checks that the sources a unity build compiles in batches mean there what they mean alone.

A batch compiles its sources as one file, so two things leak from a source into the ones after it:
- what it keeps to itself - a name in its anonymous namespace, a static, a macro, a `using namespace`.
  Where a later source names the same identifier, the compiler may take the neighbour's meaning without a
  word (a test's own kW = 64 hid the fixture's screen width in the next test of its batch). Each such pair
  is a fault: the later source joins scripts/unity_exclusions.cmake, or one of the names becomes its own.
- the headers it includes. A later source that forgets an include still compiles in the batch and fails
  only where it is compiled alone (./run.sh's build). Each source that names something only the headers
  of the sources before it declare is parsed alone (-fsyntax-only) with its batch's command line
  (compile_commands.json); one that fails there is a fault.
Names are found with universal-ctags and a scan of the code; either check errs towards a report.

usage: check_unity_batches.py BUILD_DIR [TARGET ...]   (every unity target of the build by default;
       KZ_CHECK_JOBS parses that many sources at a time)
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
USING = re.compile(r'^\s*using\s+namespace\s+([A-Za-z_][\w:]*)\s*;', re.M)
# An identifier that no ::, . or -> qualifies: a lookup that could meet a neighbour's name.
IDENT = re.compile(r'(?<!::)(?<!\.)(?<!->)(?<!\w)[A-Za-z_]\w*')
IDENT_ANY = re.compile(r'(?<!\w)[A-Za-z_]\w*')
QUALIFIER = re.compile(r'\s*(::|\.|->)\s*')
# What a batch's compile command carries that a parse of one source must not: its output, its dependency
# file, the batch itself.
DROPPED_WITH_VALUE = {'-o', '-MT', '-MF', '-MQ', '-c'}
DROPPED = {'-MD', '-MMD'}
LOCAL_KINDS = {'function', 'variable', 'struct', 'class', 'enum', 'enumerator', 'typedef', 'union',
               'prototype', 'externvar', 'alias', 'namespace'}


def strip_comments_and_literals(text):
    """The source with comments, string and character literals blanked, so that only code is searched."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|'
                         r"'(?:\\.|[^'\\\n])*'", re.S)
    return pattern.sub(' ', text)


UNITY_FILE = re.compile(r'.*/CMakeFiles/([^/]+)\.dir/Unity/unity_\d+_cxx\.cxx$')


def read_commands(build_dir):
    """The build's compile commands by the file each compiles; the build writes them when configured with
    CMAKE_EXPORT_COMPILE_COMMANDS. Only they tell which batches the build has now: CMake leaves the files of
    batches an earlier configuration had."""
    database = os.path.join(build_dir, 'compile_commands.json')
    if not os.path.isfile(database):
        sys.exit(f'check_unity_batches: {database} is missing: configure the build with '
                 '-DCMAKE_EXPORT_COMPILE_COMMANDS=ON')
    with open(database, encoding='utf-8') as text:
        entries = json.load(text)
    return {os.path.realpath(os.path.join(entry['directory'], entry['file'])): entry for entry in entries}


def batches(commands, targets):
    """(target, unity file, [source paths in batch order]) for each batch the build compiles."""
    for unity_file in sorted(commands):
        match = UNITY_FILE.match(unity_file)
        if not match or (targets and match.group(1) not in targets):
            continue
        with open(unity_file, encoding='utf-8') as unity:
            sources = INCLUDE.findall(unity.read())
        if len(sources) > 1:
            yield match.group(1), unity_file, sources


def scope_is_file_local(tag):
    scope = tag.get('scope', '')
    return tag.get('scopeKind') == 'namespace' and scope.split('::')[-1].startswith('__anon')


def at_namespace_scope(tag):
    """A name lookup can meet it outside its class: members keep to their class, locals to their block."""
    return tag.get('scopeKind', 'namespace') in ('namespace', 'enum') and tag['kind'] in LOCAL_KINDS


def read_tags(paths):
    try:
        out = subprocess.run(['ctags', '--output-format=json', '--languages=C++', '--language-force=C++',
                              '--kinds-C++=+px', '--fields=+sKZfE', '--extras=-q', '-f', '-', *paths],
                             check=True, capture_output=True, text=True).stdout
    except FileNotFoundError:
        sys.exit('check_unity_batches: universal-ctags is needed (scripts/setup.sh installs it)')
    tags = (json.loads(line) for line in out.splitlines())
    return [tag for tag in tags if tag.get('_type') == 'tag']


def file_local_kind(tag):
    """What keeps the tag's name to its source file, or None."""
    if not tag['path'].endswith('.cpp'):
        return None
    if tag['kind'] == 'macro':
        return 'macro'
    if tag['kind'] in LOCAL_KINDS and scope_is_file_local(tag):
        return 'file-local ' + tag['kind']
    if at_namespace_scope(tag) and re.match(r'/\^\s*static\b', tag.get('pattern', '')):
        return 'static ' + tag['kind']
    return None


def namespace_members(namespace, tags):
    """The names namespace declares that something outside it declares too: only those can change meaning."""
    leaf = namespace.split('::')[-1]
    inside = {tag['name'] for tag in tags
              if tag.get('scopeKind') == 'namespace' and tag.get('scope', '').split('::')[-1] == leaf}
    outside = {tag['name'] for tag in tags
               if tag['name'] in inside and at_namespace_scope(tag) and leaf not in tag.get('scope', '').split('::')}
    return inside & outside


def opened_or_used(text):
    """The namespaces a source opens or brings in whole: their names already mean the same there."""
    opened = re.findall(r'\bnamespace\s+([\w:]+)\s*\{', text)
    return {name.split('::')[-1] for name in opened + USING.findall(text)}


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The folders whose headers a source of each top folder can include: the library sees only its own.
VISIBLE = {'src': ('src',), 'tests': ('src', 'tests', 'tools', 'fuzz'), 'tools': ('src', 'tools', 'tests'),
           'fuzz': ('src', 'fuzz', 'tests')}


def top_folder(path):
    return os.path.relpath(path, ROOT).split(os.sep)[0]


def headers_of_tree():
    root = ROOT
    return sorted(os.path.join(folder, name) for top in ('src', 'tests', 'tools', 'fuzz')
                  for folder, _dirs, files in os.walk(os.path.join(root, top))
                  for name in files if name.endswith('.h'))


def include_closure(path, cache):
    """The project headers a file includes, itself and through them (every #include "...", whatever #if)."""
    if path in cache:
        return cache[path]
    cache[path] = set()  # a header that includes itself again ends here
    found = set()
    try:
        with open(path, encoding='utf-8', errors='replace') as text:
            wanted = INCLUDE.findall(text.read())
    except OSError:
        wanted = []
    for name in wanted:
        top = top_folder(path)
        for folder in [os.path.dirname(path)] + [os.path.join(ROOT, root) for root in VISIBLE.get(top, ('src',))]:
            header = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(header):
                found.add(header)
                found |= include_closure(header, cache)
                break
    cache[path] = found
    return found


def borrowed_includes(found, tags, code):
    """{source: names} for each batched source that names what only the headers of the sources before it
    in its batch declare: alone, it may not compile."""
    declared = {}  # file -> names it declares where another file can name them
    every = {}     # file -> every name it declares, members and locals' classes too
    for tag in tags:
        every.setdefault(tag['path'], set()).add(tag['name'])
        if (at_namespace_scope(tag) or tag['kind'] == 'macro') and not file_local_kind(tag):
            declared.setdefault(tag['path'], set()).add(tag['name'])
    cache = {}
    named = {path: set(IDENT_ANY.findall(text)) for path, text in code.items()}
    suspects = {}
    for _target, _unity, sources in found:
        before = set()
        for source in sources:
            own = include_closure(source, cache) | {source}
            lent = set().union(*(declared.get(path, set()) for path in before - own))
            known = set().union(*(every.get(path, set()) for path in own))
            names = named[source] & (lent - known)
            if names:
                suspects[source] = names
            before |= own
    return suspects


def alone_command(command, source):
    """The batch's command line turned into a parse of one source."""
    words = shlex.split(command)
    if os.path.basename(words[0]) == 'ccache':
        words = words[1:]
    kept = []
    skip_next = False
    for word in words:
        if skip_next:
            skip_next = False
        elif word in DROPPED_WITH_VALUE:
            skip_next = True
        elif word in DROPPED:
            continue
        else:
            kept.append(word)
    return kept + ['-fsyntax-only', source]


def compile_alone(commands, found, suspects, jobs):
    """Parses each suspect alone with its batch's command line; the faults, with the compiler's words."""
    work = []
    for _target, unity_file, sources in found:
        entry = commands[unity_file]
        for source in sources:
            if source in suspects:
                work.append((entry['directory'], alone_command(entry['command'], source), source))
    faults = []

    def parse(item):
        directory, command, source = item
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return source, done.returncode, done.stdout + done.stderr

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, code, output in pool.map(parse, work):
            if code != 0:
                faults.append(f'{os.path.relpath(source)} does not compile on its own includes (it names '
                              f'{", ".join(sorted(suspects[source]))}, which a header of a source before it '
                              f'in its batch declares):\n{output}')
    return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = sys.argv[1]
    jobs = int(os.environ.get('KZ_CHECK_JOBS', os.cpu_count() or 2))
    targets = set(sys.argv[2:])
    commands = read_commands(build_dir)
    found = list(batches(commands, targets))
    paths = sorted({path for _t, _n, sources in found for path in sources})
    if not paths:
        # A build without batches of these targets has nothing to check, and a check that checks nothing must
        # not pass: the build is configured otherwise than its caller believes.
        print(f'check_unity_batches: 0 sources in 0 batches of {" ".join(sorted(targets)) or "any target"} '
              f'in {build_dir}: the build compiles no batches to check')
        return 1
    tags = read_tags(headers_of_tree() + paths)
    locals_of = {path: {} for path in paths}
    # Per top folder, the names its headers and sources declare where a lookup from another source can meet them.
    shared_in = {top: set() for top in VISIBLE}
    for tag in tags:
        kind = file_local_kind(tag)
        if kind and tag['path'] in locals_of:
            locals_of[tag['path']][tag['name']] = kind
        elif not kind and at_namespace_scope(tag) and top_folder(tag['path']) in shared_in:
            shared_in[top_folder(tag['path'])].add(tag['name'])
    code = {}
    for path in paths:
        with open(path, encoding='utf-8', errors='replace') as source:
            code[path] = strip_comments_and_literals(source.read())
    identifiers = {path: set(IDENT.findall(QUALIFIER.sub(r'\1', text))) for path, text in code.items()}
    lent_from = {}  # (source, name) -> the namespace whose using-directive lends it
    for path, text in code.items():
        for namespace in USING.findall(text):
            for member in namespace_members(namespace, tags):
                locals_of[path].setdefault(member, 'name through using namespace ' + namespace)
                lent_from[(path, member)] = namespace

    faults = []
    for target, unity, sources in found:
        for i, earlier in enumerate(sources):
            for later in sources[i + 1:]:
                for name in sorted(locals_of[earlier].keys() & identifiers[later]):
                    if name in locals_of[later]:
                        continue  # a redefinition: the compiler itself stops there
                    namespace = lent_from.get((earlier, name))
                    if namespace and namespace.split('::')[-1] in opened_or_used(code[later]):
                        continue  # the later source finds that namespace's name on its own
                    shared = set().union(*(shared_in[top] for top in VISIBLE.get(top_folder(later), VISIBLE)))
                    if locals_of[earlier][name] != 'macro' and name not in shared:
                        continue  # the later source's own is a member, a local or qualified: those come first
                    faults.append(f'{target} {os.path.basename(unity)}: {os.path.relpath(later)} names {name}, which '
                                  f'{os.path.relpath(earlier)} before it in the batch keeps as its '
                                  f'{locals_of[earlier][name]}')
    hidden = len(faults)
    suspects = borrowed_includes(found, tags, code)
    faults += compile_alone(commands, found, suspects, jobs)
    for fault in faults:
        print(fault)
    print(f'check_unity_batches: {len(paths)} sources in {len(found)} batches; {hidden} names a batch shares, '
          f'{len(faults) - hidden} of {len(suspects)} sources that may lean on a neighbour\'s includes fail alone')
    if faults:
        print('A source that fails here joins scripts/unity_exclusions.cmake, or the name becomes its own, or the '
              'source includes what it uses.', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
