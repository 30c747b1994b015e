#!/usr/bin/env python3
"""Gives every track renderer that uses a special material its ambiance applier.

Usage: scripts/add-ambiance-appliers.py [FILE.json ...]
  Without files: every template under assets/sections/ and assets/track/.

The special materials are those listed in assets/ambiances/Ambiances.json
(`specialsMatRef`). A renderer with one special material gets an
`AmbianceSpecialColor` (`id`, `matIdx`), one with several an
`AmbianceSpecialColorArray`; renderers that already carry one are left alone,
so the script can be run again after adding a section or a special material.
Without the applier a renderer keeps the template's colour whatever the
ambiance (tests/game/ContentAmbianceTest checks that none is missed).
"""
import glob
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets')
APPLIERS = ('AmbianceSpecialColor', 'AmbianceSpecialColorArray')


def special_ids():
    with open(os.path.join(ROOT, 'ambiances', 'Ambiances.json')) as f:
        catalogue = json.load(f)
    return {entry['materialRef']: entry['id'] for entry in catalogue['specialsMatRef']}


def renderer_materials(component):
    if 'materials' in component:
        return component['materials']
    return [component['material']] if 'material' in component else []


def add_appliers(node, ids):
    """Adds the missing appliers below `node`; returns how many."""
    added = 0
    components = node.get('components', [])
    if not any(c.get('type') in APPLIERS for c in components):
        for component in components:
            if not component.get('type', '').endswith('MeshRenderer'):
                continue
            slots = [(i, ids[m]) for i, m in enumerate(renderer_materials(component)) if m in ids]
            if len(slots) == 1:
                components.append({'type': 'AmbianceSpecialColor', 'id': slots[0][1], 'matIdx': slots[0][0]})
                added += 1
            elif slots:
                components.append({'type': 'AmbianceSpecialColorArray',
                                   'ids': [{'rendererIdx': i, 'specialMatId': s} for i, s in slots]})
                added += 1
            break  # one renderer per node
    for child in node.get('children', []):
        added += add_appliers(child, ids)
    return added


def main(paths):
    ids = special_ids()
    if not paths:
        paths = sorted(glob.glob(os.path.join(ROOT, 'sections', '*.json')) +
                       glob.glob(os.path.join(ROOT, 'track', '**', '*.json'), recursive=True))
    for path in paths:
        with open(path) as f:
            text = f.read()
        template = json.loads(text)
        added = add_appliers(template, ids)
        if added:
            with open(path, 'w') as f:
                f.write(json.dumps(template, indent=1) + ('\n' if text.endswith('\n') else ''))
            print('%s: %d applier(s) added' % (os.path.relpath(path, ROOT), added))


if __name__ == '__main__':
    main(sys.argv[1:])
