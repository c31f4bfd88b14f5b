#!/usr/bin/env python3
"""Writes the level-data files of leveldata/ from the tables below.

The committed JSON files are the source of truth: this script only saves typing
(and typos) when the sample boards and the tutorial texts were first entered. It
writes exactly the layout of writeLevelFile (board/LevelFormat.cpp): each array
one board row per line, numbers right-aligned, so the level tests can check that
a file is in that canonical layout.

    python3 leveldata/gen/make_leveldata.py          # compares; exits 1 if a file differs
    python3 leveldata/gen/make_leveldata.py --write  # rewrites leveldata/*.json

Once levels are added to the JSON files by hand or by the level tools, --write
would throw them away: extend the tables below first, or leave the script alone.

Levels whose board is not designed yet have their tutorial texts in
tutorials.json instead of a record in the catalogue file.
"""

import json
import sys
from pathlib import Path

CATALOGUES = ["LevelBuild", "LevelBuildHard", "LevelBuild2nd", "LevelBuildHard2nd"]
COLUMNS = {"LevelBuild": 6, "LevelBuildHard": 7, "LevelBuild2nd": 6, "LevelBuildHard2nd": 7}
LANGUAGES = ["en", "fr", "de", "es"]

# Sample level boards: cell codes row by row (row 0 at the top) and the non-zero
# entries of the other three arrays as {position: value}. "lengths" gives the
# lengths of LevelChosen, ValueChosen, ColorTextChosen, ClueChosen.
LEVELS = [
    dict(
        catalogue='LevelBuild', name='Level1', index=1, tuto=True, titre='1',
        lengths=(36, 36, 36, 36),
        codes=[
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  1,  0,  0, 11,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
        ],
        values={16: 2},
        colours={},
        clues={16: 1},
    ),
    dict(
        catalogue='LevelBuild', name='Level2', index=2, tuto=False, titre='2',
        lengths=(36, 36, 36, 36),
        codes=[
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  2,  0,  0,  2,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0, 12,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0, 12,  0,  0],
        ],
        values={20: 2, 33: 6},
        colours={},
        clues={20: 1, 33: 2},
    ),
    dict(
        catalogue='LevelBuild', name='Level11', index=11, tuto=True, titre='11',
        lengths=(36, 36, 36, 36),
        codes=[
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  1,  0,  0, 11,  0],
            [ 0,  0,  0,  6,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
        ],
        values={16: 1, 21: -2},
        colours={},
        clues={16: 1},
    ),
    dict(
        catalogue='LevelBuildHard', name='Level1', index=1, tuto=True, titre='1',
        lengths=(63, 63, 63, 63),
        codes=[
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  3, 15,  2,  0,  0],
            [ 0,  0,  4, 12, 14,  0,  0],
            [ 0,  0, 11,  5,  1,  0,  0],
            [ 0,  0,  0,  0, 13,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
        ],
        values={17: 3, 24: 1, 25: 3, 30: 1, 39: 4},
        colours={},
        clues={17: 1, 24: 3, 25: 4, 30: 2, 39: 5},
    ),
    dict(
        catalogue='LevelBuildHard', name='Level3', index=3, tuto=False, titre='3',
        lengths=(63, 63, 63, 56),
        codes=[
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  5,  1,  0,  0,  0,  0],
            [ 3,  0, 15,  3,  0,  0,  0],
            [ 0, 15, 13, 11,  3,  0,  0],
            [ 0, 11,  1, 15, 13,  5,  0],
            [ 0,  0, 13,  0,  5,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
        ],
        values={16: 4, 22: 4, 23: 3, 24: 2, 29: 2, 31: 4, 32: 5, 37: 3},
        colours={},
        clues={16: 2, 22: 5, 23: 1, 24: 3, 29: 4, 31: 6, 32: 7, 37: 8},
    ),
    dict(
        catalogue='LevelBuild2nd', name='Level1', index=1, tuto=True, titre='1',
        lengths=(36, 36, 36, 36),
        codes=[
            [ 2,  0,  5,  6,  0,  1],
            [ 3,  4,  6,  0,  6, 13],
            [ 0,  6,  0,  6,  0,  0],
            [ 0,  0, 11,  0,  6,  6],
            [ 0, 12,  0,  0, 14,  0],
            [ 0,  6, 15,  0,  0,  0],
        ],
        values={3: -4, 8: -3, 10: -2, 11: 3, 13: 101, 15: -2, 20: 3, 22: -1, 23: 102, 25: 1, 26: -3, 28: -3, 31: -2, 32: 5},
        colours={},
        clues={11: 1, 20: 3, 25: 2, 28: 5, 32: 4},
    ),
    dict(
        catalogue='LevelBuild2nd', name='Level16', index=16, tuto=True, titre='16',
        lengths=(36, 36, 36, 36),
        codes=[
            [ 3,  0,  0,  0,  0,  0],
            [ 0,  0, 20,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0],
            [ 0,  0,  0, 20,  0,  0],
            [ 0,  0,  0,  0,  0, 13],
        ],
        values={8: 1, 27: 1, 35: 4},
        colours={},
        clues={35: 1},
    ),
    dict(
        catalogue='LevelBuildHard2nd', name='Level1', index=1, tuto=True, titre='1',
        lengths=(63, 63, 63, 63),
        codes=[
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  4,  0,  0,  0],
            [ 0,  0,  4,  4,  4,  0,  0],
            [ 0,  0,  6,  6,  6,  0,  0],
            [ 0,  6, 14,  6, 14,  6,  0],
            [ 0,  0,  6, 14,  6,  0,  0],
            [ 0,  0,  0, 14,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
        ],
        values={23: 102, 24: 102, 25: 102, 29: 101, 30: 1, 31: 102, 32: 1, 33: 101, 37: 101, 38: 2, 39: 101, 45: 15},
        colours={},
        clues={30: 2, 32: 1, 38: 4, 45: 3},
    ),
    dict(
        catalogue='LevelBuildHard2nd', name='Level26', index=26, tuto=True, titre='26',
        lengths=(63, 63, 63, 63),
        codes=[
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  5,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  4,  6, 15,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
        ],
        values={31: 106},
        colours={},
        clues={32: 1},
    ),
    dict(
        catalogue='LevelBuildHard2nd', name='Level51', index=51, tuto=True, titre='51',
        lengths=(63, 63, 63, 63),
        codes=[
            [ 0,  0,  4,  0, 16,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  4, 14,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
        ],
        values={4: -1, 32: 1},
        colours={},
        clues={32: 1},
    ),
    dict(
        catalogue='LevelBuildHard2nd', name='Level76', index=76, tuto=True, titre='76',
        lengths=(63, 63, 63, 63),
        codes=[
            [ 0,  0,  0,  1,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0, 21,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0,  0,  0,  0,  0],
            [ 0,  0,  0, 12,  0,  0,  0],
        ],
        values={59: 6},
        colours={},
        clues={59: 1},
    ),
]

# Tutorial texts of every tutorial level, by catalogue and level name, in the four
# languages. Copied letter for letter from the game: odd capitals, spelling and
# spacing are the game's own.
TUTORIALS = {
    'LevelBuild': {
        'Level1': {
            'tutotext': {
                'en': "Oh hi! Swipe a square tile on an empty grid tile to increase the number.",
                'fr': "Oh salut! Augmentez le nombre d'une tuile en la faisant glisser sur un emplacement vide!",
                'de': "Oh hallo! Wischen Sie eine quadratische Fliese auf ein leeres Gitterfliesen, um die Zahl zu erhohen",
                'es': "¡Oh hola! Deslice un azulejo cuadrado en un azulejo de cuadricula vacia para aumentar el numero",
            },
            'tutotext1': {
                'en': "To win, merge squares and circles with correct number and color to erase all the circles.",
                'fr': "Fusionnez les carres et les cercles qui ont le meme nombre et la meme couleur pour effacer tous les cercles et reussir le niveau.",
                'de': "Zu gewinnen, Quadrate und Kreise mit der richtigen Anzahl und Farbe zusammenfuhren, um alle Kreise zu loschen.",
                'es': "Para ganar, combinar cuadrados y circulos con el numero y el color correctos para borrar todos los circulos.",
            },
        },
        'Level11': {
            'tutotext': {
                'en': "Merge Basic tile with Calcul tile to modificates numbers and destroy all the circles!",
                'fr': "Fusionner une tuile de base avec la tuile de calcul pour modifier les nombres et detruire tous les cercles!",
                'de': "Fuhren Sie die grundlegende Fliese mit Calcul-Fliesen zusammen, um Zahlen zu verändern und alle Kreise zu zerstoren!",
                'es': "¡Fusiona la baldosa basica con el azulejo de calculo para modificar los numeros y destruir todos los circulos!",
            },
        },
        'Level36': {
            'tutotext': {
                'en': "Use equal tile to stop any number modification at each move on an empty grid square!",
                'fr': "Utilisez une tuile egale pour arreter toute modification de nombre a chaque mouvement sur un emplacement de grille vide!",
                'de': "Verwenden Sie gleiche Fliese, um eine beliebige Nummernmodifizierung an jedem Umzug an einem leeren Gitterplatz anzuhalten!",
                'es': "¡Use baldosas iguales para detener cualquier modificacion de numeros en cada movimiento en un cuadrado de cuadricula vacia!",
            },
        },
        'Level46': {
            'tutotext': {
                'en': "Merge a Basic tile with the Different tile to enable the incrementation. You can use it only if the incrementation is disable!",
                'fr': "Fusionner une tuile de base avec une tuile 'difference' pour permettre l'incrementation. Vous pouvez l'utiliser uniquement si l'incrementation est desactivee!",
                'de': "Fuhren Sie eine grundlegende Fliese mit der verschiedenen Fliese zusammen, um das Inkrementieren zu aktivieren.Sie konnen es nur verwenden, wenn die Inkrementierung deaktiviert ist!",
                'es': "Combine un azulejo basico con los diferentes azulejos para permitir la incrementacion. ¡Puedes usarlo solo si la incrementacion se deshabilita!",
            },
        },
        'Level56': {
            'tutotext': {
                'en': "The Minus tile enable decrementation, at each move on an empty grid square the number of the tile decrement.",
                'fr': "La tuile moins actionne la decrementation, a chaque mouvement sur un emplacement de grille vide le nombre diminue.",
                'de': "Die Minus-Fliese ermoglicht die Dekrementierung, bei jedem Umzug auf einem leeren Gitterquadrat die Anzahl der Fliesendekrementierung.",
                'es': "el Minus Tile permite la decrementacion, en cada movimiento en una cuadricula vacia, el numero de la disminucion del azulejo.",
            },
        },
        'Level66': {
            'tutotext': {
                'en': "The Plus tile enable the incrementation. You can use it only if the decrementation is enable on the Basic tile.",
                'fr': "La tuile plus active l'incrementation. Vous pouvez l'utiliser uniquement si la decrementation est activee sur la tuile de base.",
                'de': "Die Plus-Fliese ermoglicht das Inkrementieren. Sie konnen es nur verwenden, wenn die Dekrementierung auf der Basis-Fliese aktiviert ist.",
                'es': "el azulejo mas flexible permite la incrementacion. Puede usarlo solo si la decrecentacion se habilita en el azulejo basico",
            },
        },
    },
    'LevelBuildHard': {
        'Level1': {
            'tutotext': {
                'en': "Oh hi! Swipe a square tile on an empty grid tile to increase the number.",
                'fr': "Oh salut! Augmentez le nombre d'une tuile en la faisant glisser sur un emplacement vide!",
                'de': "Oh hallo! Wischen Sie eine quadratische Fliese auf ein leeres Gitterfliesen, um die Zahl zu erhohen",
                'es': "¡Oh hola! Deslice un azulejo cuadrado en un azulejo de cuadricula vacia para aumentar el numero",
            },
            'tutotext1': {
                'en': "To win, merge squares and circles with correct number and color to erase all the circles.",
                'fr': "Fusionnez les carres et les cercles qui ont le meme nombre et la meme couleur pour effacer tous les cercles et reussir le niveau.",
                'de': "Zu gewinnen, Quadrate und Kreise mit der richtigen Anzahl und Farbe zusammenfuhren, um alle Kreise zu loschen.",
                'es': "Para ganar, combinar cuadrados y circulos con el numero y el color correctos para borrar todos los circulos.",
            },
        },
        'Level21': {
            'tutotext': {
                'en': "Merge a basic tile with a color tile to change his color and destroy this damn circles!",
                'fr': "Fusionner une tuile de base avec une tuile de couleur pour changer de couleur et detruire ces satanes cercles",
                'de': "Verschmelzen Sie eine grundlegende Fliese mit einer Farbfliese, um seine Farbe zu ändern und diese verdammten Kreise zu zerstoren!",
                'es': "¡Fusiona un azulejo basico con un azulejo de color para cambiar su color y destruir estos malditos circulos!",
            },
        },
        'Level41': {
            'tutotext': {
                'en': "Merge basic tile of any color with the white circle to destroy it and success the level.",
                'fr': "fusionner une tuile de base de n'importe quelle couleur avec le cercle blanc pour le detruire et reussir le niveau",
                'de': "Fuhren Sie die grundlegende Fliese jeder Farbe mit dem weißen Kreis zusammen, um es zu zerstoren und den Niveau zu erzielen",
                'es': "Fusionar la baldosa basica de cualquier color con el circulo blanco para destruirlo y el exito del nivel.",
            },
        },
        'Level76': {
            'tutotext': {
                'en': "Merge a basic tile of the same color of this tile to realize an operation (they are reusables!)",
                'fr': "Fusionner une tuile de base de la meme couleur que cette tuile pour realiser une operation (elles sont reutilisables!)",
                'de': "Verschmelzen Sie eine grundlegende Fliese derselben Farbe dieser Fliese, um eine Operation zu realisieren(sie sind wiederverwendbar!)",
                'es': "Fusiona un azulejo basico del mismo color de este azulejo para realizar una operacion(¡son reutilizables!)",
            },
        },
    },
    'LevelBuild2nd': {
        'Level1': {
            'tutotext': {
                'en': "Oh hi! Swipe a square tile on an empty grid tile to increase the number.",
                'fr': "Oh salut! Augmentez le nombre d'une tuile en la faisant glisser sur un emplacement vide!",
                'de': "Oh hallo! Wischen Sie eine quadratische Fliese auf ein leeres Gitterfliesen, um die Zahl zu erhohen",
                'es': "¡Oh hola! Deslice un azulejo cuadrado en un azulejo de cuadricula vacia para aumentar el numero",
            },
            'tutotext1': {
                'en': "To win, merge squares and circles with correct number and color to erase all the circles.",
                'fr': "Fusionnez les carres et les cercles qui ont le meme nombre et la meme couleur pour effacer tous les cercles et reussir le niveau.",
                'de': "Zu gewinnen, Quadrate und Kreise mit der richtigen Anzahl und Farbe zusammenfuhren, um alle Kreise zu loschen.",
                'es': "Para ganar, combinar cuadrados y circulos con el numero y el color correctos para borrar todos los circulos.",
            },
        },
        'Level16': {
            'tutotext': {
                'en': "Use a teleportation tile to teleport a basic tile",
                'fr': "Utilisez une tuile de teleportation pour teleporter une tuile de base",
                'de': "Verwenden Sie eine Teleportations-Fliese, um eine grundlegende Fliese zu teleportieren",
                'es': "Use un azulejo de teletransportacion para teletransportar un azulejo basico.",
            },
        },
        'Level46': {
            'tutotext': {
                'en': "Merge a multiplication tile to realize an operation on all basic tiles with the same color!",
                'fr': "Fusionnez unz tuile de base avec une tuile de multiplication pour realiser une operation sur toute les tuiles de base de la meme couleur!",
                'de': "eine Multiplikations-Fliese, um eine Operation auf allen einfachen Fliesen mit derselben Farbe zu realisieren!",
                'es': "¡Una baldosa de multiplicacion para realizar una operacion en todos los azulejos basicos con el mismo color!",
            },
        },
        'Level76': {
            'tutotext': {
                'en': "You can move the black tile but you can also merge it with basic tile to realize an operation. each move on an empty grid square modificate the number like the basic tile",
                'fr': "Vous pouvez deplacer la tuile noire mais vous pouvez egalement la fusionner avec des tuiles de base pour realiser une operation. Chaque mouvement sur un emplacement de grille vide modifie le nombre comme la tuile de base",
                'de': "Sie konnen die schwarze Fliese bewegen, aber Sie konnen es auch mit grundlegenden Fliesen zusammenfuhren, um eine Operation zu realisieren.Jeder Zug auf einem leeren Gitterquadrat verändert die Nummer wie die Basis-Fliese",
                'es': "Puede mover el azulejo negro, pero tambien puede fusionarlo con azulejos basicos para realizar una operacion. Cada movimiento en un cuadrado de cuadricula vacio modifica el numero como el azulejo basico",
            },
        },
    },
    'LevelBuildHard2nd': {
        'Level1': {
            'tutotext': {
                'en': "Oh hi! Swipe a square tile on an empty grid tile to increase the number.",
                'fr': "Oh salut! Augmentez le nombre d'une tuile en la faisant glisser sur un emplacement vide!",
                'de': "Oh hallo! Wischen Sie eine quadratische Fliese auf ein leeres Gitterfliesen, um die Zahl zu erhohen",
                'es': "¡Oh hola! Deslice un azulejo cuadrado en un azulejo de cuadricula vacia para aumentar el numero",
            },
            'tutotext1': {
                'en': "To win, merge squares and circles with correct number and color to erase all the circles.",
                'fr': "Fusionnez les carres et les cercles qui ont le meme nombre et la meme couleur pour effacer tous les cercles et reussir le niveau.",
                'de': "Zu gewinnen, Quadrate und Kreise mit der richtigen Anzahl und Farbe zusammenfuhren, um alle Kreise zu loschen.",
                'es': "Para ganar, combinar cuadrados y circulos con el numero y el color correctos para borrar todos los circulos.",
            },
        },
        'Level26': {
            'tutotext': {
                'en': "Merge a basic tile with a white color tile to turn it into a color tile of the same color!",
                'fr': "Fusionner une tuile de base avec une tuile de couleur blanche pour la transformer en une tuile de couleur de la meme couleur!",
                'de': "Fuhren Sie eine grundlegende Fliese mit einem weißen Farbfliesen zusammen, um ihn in eine Farbziegel derselben Farbe zu drehen!",
                'es': "¡Fusiona un azulejo basico con un azulejo de color blanco para convertirlo en una baldosa de color del mismo color!",
            },
        },
        'Level51': {
            'tutotext': {
                'en': "Merge a basic tile with the modification tile to modificates the number of all the circles with the same color of the basic tile!",
                'fr': "Fusionner une tuile de base avec la tuile de modification pour modifier le nombre de tous les cercles de la meme couleur de la tuile de base!",
                'de': "Fuhren Sie eine grundlegende Fliese mit der Modifikationsziegel zusammen, um die Anzahl aller Kreise mit derselben Farbe der Basis-Fliese zu veranifizieren!",
                'es': "¡Fusiona un azulejo basico con la ficha de modificacion para modificar el numero de todos los circulos con el mismo color del azulejo basico!",
            },
        },
        'Level76': {
            'tutotext': {
                'en': "Merge a basic tile with this universal tile to be able to destroy circles with any color. It’s powerful, but  it can’t be use with certain tiles!",
                'fr': "Fusionner une tuile de base avec cette tuile universelle pour pouvoir detruire des cercles de couleur. C'est puissant, mais elle ne peut pas etre utilisee avec certaines tuiles!",
                'de': "Verschmelzen Sie eine grundlegende Fliese mit diesem universellen Fliesen, um Kreise mit jeder Farbe zerstoren zu konnen. es ist mächtig, aber es kann nicht mit bestimmten Fliesen verwendet werden!",
                'es': "Fusionar un azulejo basico con este azulejo universal para poder destruir circulos con cualquier color. ¡es poderoso, pero no se puede usar con ciertos azulejos!",
            },
        },
        'Level100': {
            'tutotext': {
                'en': "Thank you to played to Vulmek, i hope you enjoyed it!",
                'fr': "Merci d'avoir joue a Vulmek, j'espere que vous l'appreciez! ",
                'de': "Danke, dass Sie in Vulmek gespielt haben, ich hoffe, Sie haben es genossen! ",
                'es': "¡Gracias a jugar a Vulmek, espero que lo hayas disfrutado!",
            },
        },
    },
}


def jstr(s):
    return json.dumps(s, ensure_ascii=False)


def level_arrays(level):
    """The four arrays of a sample level, in position order."""
    columns = COLUMNS[level["catalogue"]]
    codes = [c for row in level["codes"] for c in row]
    n_codes, n_values, n_colours, n_clues = level["lengths"]
    assert len(codes) == n_codes, level["name"]
    assert all(len(row) == columns for row in level["codes"]), level["name"]

    def sparse(entries, length):
        a = [0] * length
        for position, v in entries.items():
            a[position] = v
        return a

    return {
        "LevelChosen": codes,
        "ValueChosen": sparse(level["values"], n_values),
        "ColorTextChosen": sparse(level["colours"], n_colours),
        "ClueChosen": sparse(level["clues"], n_clues),
    }


def write_array(key, values, columns):
    if not values:
        return f"      {jstr(key)}: []"
    width = max(len(str(v)) for v in values)
    rows = [values[i:i + columns] for i in range(0, len(values), columns)]
    lines = ["        " + ", ".join(str(v).rjust(width) for v in row) for row in rows]
    return f"      {jstr(key)}: [\n" + ",\n".join(lines) + "\n      ]"


def write_text(key, text, indent):
    pad = " " * indent
    lines = [f"{pad}  {jstr(lang)}: {jstr(text[lang])}" for lang in LANGUAGES]
    return f"{pad}{jstr(key)}: {{\n" + ",\n".join(lines) + f"\n{pad}}}"


def catalogue_file(catalogue):
    columns = COLUMNS[catalogue]
    levels = [lv for lv in LEVELS if lv["catalogue"] == catalogue]
    tutorials = TUTORIALS[catalogue]
    records = []
    for level in levels:
        parts = [
            f'      "name": {jstr(level["name"])}',
            f'      "index": {level["index"]}',
            f'      "tuto": {"true" if level["tuto"] else "false"}',
            f'      "titre": {jstr(level["titre"])}',
        ]
        for key, values in level_arrays(level).items():
            parts.append(write_array(key, values, columns))
        texts = tutorials.get(level["name"], {}) if level["tuto"] else {}
        for key in ("tutotext", "tutotext1"):
            if key in texts:
                parts.append(write_text(key, texts[key], 6))
        records.append("    {\n" + ",\n".join(parts) + "\n    }")
    body = "[\n" + ",\n".join(records) + "\n  ]" if records else "[]"
    return f'{{\n  "catalogue": {jstr(catalogue)},\n  "levels": {body}\n}}\n'


def tutorials_file():
    """Tutorial texts of the tutorial levels that have no record yet."""
    designed = {(lv["catalogue"], lv["name"]) for lv in LEVELS}
    cats = []
    for catalogue in CATALOGUES:
        entries = []
        for name, texts in TUTORIALS[catalogue].items():
            if (catalogue, name) in designed:
                continue
            fields = [write_text(key, texts[key], 6) for key in ("tutotext", "tutotext1") if key in texts]
            entries.append(f"    {jstr(name)}: {{\n" + ",\n".join(fields) + "\n    }")
        if entries:
            cats.append(f"  {jstr(catalogue)}: {{\n" + ",\n".join(entries) + "\n  }")
    return "{\n" + ",\n".join(cats) + "\n}\n"


def main():
    out_dir = Path(__file__).resolve().parent.parent
    files = {f"{c}.json": catalogue_file(c) for c in CATALOGUES}
    files["tutorials.json"] = tutorials_file()
    check = "--write" not in sys.argv[1:]
    differ = False
    for name, text in files.items():
        path = out_dir / name
        if check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                print(f"{name} differs from the generator's output")
                differ = True
        else:
            path.write_text(text, encoding="utf-8")
            print(f"wrote {path}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
