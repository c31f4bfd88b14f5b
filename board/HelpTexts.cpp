// The texts of the help panels panel1 ... panel15, in the four languages.
// Panel k always explains the same element on every screen that has it.
#include "board/HelpTexts.h"

#include <cstddef>

namespace vulmek {

namespace {
// clang-format off
const std::array<std::array<const char*, 4>, 15> kHelp = {{
    {{ // panel1
        "Basic tile \n \n Drag it to move the tile on the grid.each movement increments the number. Use this tile to eliminate circles with identical numbers and colors. ",
        "Tuile de base \n \n Faites-la glisser pour deplacer la tuile sur la grille. Chaque mouvement augmente le nombre. Utilisez cette tuile pour eliminer les cercles avec des nombres et des couleurs identiques.",
        "Grundlegende Fliese \n \n Ziehen Sie es, um die Fliese am Gitter zu bewegen. Jede Bewegung erhoht die Nummer. Verwenden Sie diese Fliese, um Kreise mit identischen Zahlen und Farben zu beseitigen.",
        "Baldosa basica \n \n Arrastre para mover la mosaica en la cuadricula. Cada movimiento incrementa el numero. Use este azulejo para eliminar los circulos con numeros y colores identicos.",
    }},
    {{ // panel2
        "Circle tile \n \n You must eliminate these tiles on the grid to win. Merge basic tiles of the same number and color with to eliminate the circle tiles.This tile can't move.",
        "Cercle \n \n  Vous devez eliminer ces tuiles sur la grille pour gagner. Fusionnez des tuiles de base du meme nombre et de la meme couleur avec les cercles pour les eliminer. Cette tuile ne peut pas bouger.",
        "Kreisfliese \n \n Sie mussen diese Fliesen auf dem Gitter beseitigen, um zu gewinnen. Fuhren Sie grundlegende Fliesen derselben Anzahl und Farbe zusammen, um die Kreisfliesen zu beseitigen.Diese Fliese kann sich nicht bewegen.",
        "Circulo de baldosas \n \n Debe eliminar estos azulejos en la cuadricula para ganar.Fusionar las baldosas basicas del mismo numero y color con eliminar los azulejos del circulo.este azulejo no puede moverse.",
    }},
    {{ // panel3
        "Calcul tile \n \n Merge a basic tile with to perform an operation.Use it to get the correct number and destroy the circles.This tile can't move.",
        "Tuile de calcul \n \n Fusionnez une tuile de base avec pour effectuer une operation. Utilisez-la pour obtenir le nombre correct et detruire les cercles. Cette tuile ne peut pas bouger.",
        "Kalkul Fliese \n \n Fuhren Sie eine grundlegende Fliese zusammen, um eine Operation auszufuhren.Verwenden Sie es, um die richtige Anzahl und Kreise zu erhalten. Diese Fliese kann sich nicht bewegen.",
        "Baldosa de calculo \n \n Fusionar un azulejo basico con realizar una operacion. uselo para obtener el numero y los circulos correctos.este azulejo no puede moverse.",
    }},
    {{ // panel4
        "Color Calcul tile \n \n Merge a basic tile with to perform an operation.Use it to get the correct number and circles.You can use this tile only with basic tiles of the same color.This calcul color tile can't move, and don't disappear.",
        "Tuile de calcul de couleur \n \n Fusionnez une tuile de base avec pour effectuer une operation. Utilisez-la pour obtenir le nombre correct et detruire les cercles. Vous pouvez utiliser cette tuile uniquement avec des tuiles de base de la meme couleur.Cette tuile ne peut pas bouger et ne disparait pas lorsque vous fusionnez une tuile de base avec.",
        "Farbe Kalkul Fliese \n \n Fuhren Sie eine grundlegende Fliese zusammen, um eine Operation auszufuhren.Verwenden Sie es, um die richtige Anzahl und Kreise zu erhalten. Sie konnen diese Fliese nur mit grundlegenden Fliesen derselben Farbe verwenden.Diese Calcul-Farbfliesen kann sich nicht bewegen und verschwinden nicht, wenn Sie eine grundlegende Fliese zusammenfuhren.",
        "Color de calculo de color \n \n Fusionar un azulejo basico con realizar una operacion. uselo para obtener el numero y los circulos correctos.Puede usar este azulejo solo con baldosas basicas del mismo color.esta teja de color de calcul no puede moverse, y no desaparezca cuando se fusione con un azulejo basico.",
    }},
    {{ // panel5
        "equal tile and Different \n \n tile Merge a basic tile with the equal tile to turn off increment on every move. Merge a basic tile with the different tiles to allow incrementation with each movement. You cannot merge a basic tile with the different tile if the incrementation is already activated there.",
        "Tuile egale et tuile differente \n \n Fusionnez une tuile de base avec la tuile egale pour arreter l'incrementation a chaque mouvement. Fusionner une tuile de base avec les differentes tuiles pour permettre une incrementation avec chaque mouvement. Vous ne pouvez pas fusionner une tuile de base avec les tuiles 'differentes' si l'incrementation est deja activee.",
        "Gleiche Fliese und verschiedene Fliesen \n \n Fuhren Sie eine grundlegende Fliese mit der gleichen Fliese zusammen, um das Inkrement bei jedem Umzug auszuschalten.Fuhren Sie eine grundlegende Fliese mit den verschiedenen Fliesen zusammen, um die Inkrementierung mit jeder Bewegung zu ermoglichen. Sie konnen keine grundlegende Fliese mit der verschiedenen Fliese zusammenfuhren, wenn dort bereits die Inkrementierung aktiviert ist.",
        "Baldosas iguales y baldosas diferentes \n \n Fusiona un azulejo basico con la baldosa misma para apagar el incremento en cada movimiento. Fusionar un azulejo basico con los diferentes azulejos para permitir la incrementacion con cada movimiento. No puede fusionar un azulejo basico con los diferentes azulejos si la incrementacion ya esta activada alli.",
    }},
    {{ // panel6
        "Plus tile and Minus tile \n \n Merge a basic tile with the minus tile to activate the decrement at each move. Merge a basic tile with the plus tile to deactivate the decrement at each move.By default the increment is on.You cannot merge a basic tile with the plus tile if the increment is already activated on the latter.",
        "Tuile Plus et Tuile Moins \n \n Fusionnez une tuile de base avec la tuile moins pour activer la decrementation a chaque mouvement.Fusionnez une tuile de base avec la tuile plus pour desactiver la decrementation a chaque mouvement. Par defaut, l'incrementation est active. Vous ne pouvez pas fusionner une tuile de base avec tuile plus si l'incrementation est deja active sur ce dernier.",
        "Plus Fliesen- und Minusfliesen \n \n Verschmelzen Sie eine grundlegende Fliese mit dem Minus-Fliesen, um das Dekrement bei jedem Umzug zu aktivieren. Fuhren Sie eine grundlegende Fliese mit der Plus-Fliese zusammen, um das Dekrement bei jeder Bewegung zu deaktivieren. Standardmäßig ist das Inkrement eingeschaltet.Sie konnen keine grundlegende Fliese mit der Plus-Fliese zusammenfuhren, wenn das Inkrement bereits auf dem letzteren aktiviert ist.",
        "Plus azulejos y menos de azulejos \n \n Fusiona un azulejo basico con la balanza menos para activar la disminucion en cada movimiento. Combine un azulejo basico con el azulejo mas para desactivar la disminucion en cada movimiento.Por defecto, el incremento esta activado.No puede fusionar un azulejo basico con el azulejo mas si el incremento ya esta activado en este ultimo.",
    }},
    {{ // panel7
        "Color tile \n \n Merge a tile with the color tile to change its color. This tile can't move.",
        "Tuile de couleur \n \n Fusionnez une tuile avec la tuile de couleur pour changer sa couleur. Cette tuile ne peut pas bouger.",
        "Farbfliese \n \n Sie eine Fliese mit dem Farbfliesen zusammen, um die Farbe zu ändern. Diese Fliese kann sich nicht bewegen.",
        "Baldosa \n \n Fusionar un azulejo con el azulejo de color para cambiar su color. este azulejo no puede moverse.",
    }},
    {{ // panel8
        "White circle tile \n \n You must remove all these tiles from the grid to win. The white circle can be eliminated with a tile of any color.",
        "Cercle blanc \n \n Vous devez supprimer toute ces tuiles de la grille pour gagner.Le cercle blanc peut etre elimine avec une tuile de n'importe quelle couleur.",
        "Weiße Kreisfliese \n \n Sie mussen alle diese Fliesen aus dem Gitter entfernen, um zu gewinnen.Der weiße Kreis kann mit einer Fliese jeder Farbe eliminiert werden.",
        "Azulejo blanco circulo \n \n Debe eliminar todas estas fichas de la cuadricula para ganar. el circulo blanco se puede eliminar con un azulejo de cualquier color.",
    }},
    {{ // panel9
        "equal calcul tile \n \n Merge it with a tile and its number will be equal to the number of this tile.",
        "Tuile calcul egal \n \n Fusionnez une tuile  de base avec cette tuile et son nombre sera egal au nombre de cette tuile.",
        "Gleiche Calcul-Fliese \n \n Fuhren Sie es mit einem Fliesen zusammen und seine Zahl ist gleich der Anzahl dieser Fliese.",
        "Baldosa igual de calculo \n \n Fusionarlo con un azulejo y su numero sera igual al numero de esta baldosa.",
    }},
    {{ // panel10
        "Teleportation tiles \n \n Move a tile into a teleportation tile to teleport it to the teleportation tile with the same number.",
        "Tuiles de teleportation \n \n Deplacez une tuile sur une tuile de teleportation pour la teleporter a la tuile de teleportation avec le meme nombre.",
        "Teleportation Fliesen \n \n Bewegen Sie eine Fliese in ein Teleportationsfliesen, um ihn mit derselben Nummer an die Teleportationsfliese zu teleportieren.",
        "Azulejos de teletransportacion \n \n Mueva un azulejo a un azulejo de teletransportacion para teletransportarse al azulejo de teletransportacion con el mismo numero.",
    }},
    {{ // panel11
        "Black tile \n \n The black tile is a mixture between a base tile and a calculation tile.Like a basic tile, you can move it on the grid, the number changes like a basic tileLike a calculation tile, you can merge a basic tile with a black tile to perform an operation.",
        "Tuile noire \n \n La tuile noire est un melange entre une tuile de base et une tuile de calcul.Comme une tuile de base, vous pouvez la deplacer sur la grille, le nombre change comme une tuile de base. Comme une tuile de calcul, vous pouvez fusionner une tuile de base avec une tuile noire pour effectuer une operation.",
        "Schwarze Fliese \n \n Die schwarze Fliese ist eine Mischung zwischen einer Basisfliese und einem Berechnungsziegel. Wie eine grundlegende Fliese konnen Sie ihn auf dem Raster verschieben, die Zahl ändert sich wie eine grundlegende Fliese. Wie ein Berechnungsziegel konnen Sie eine grundlegende Fliese mit einem schwarzen Fliesen zusammenfuhren, um eine Operation auszufuhren.",
        "Azulejo negro \n \n el azulejo negro es una mezcla entre una baldosa base y un azulejo de calculo.Como un azulejo basico, puedes moverlo en la cuadricula, el numero cambia como un azulejo basico. Al igual que un azulejo de calculo, puede fusionar un azulejo basico con un azulejo negro para realizar una operacion.",
    }},
    {{ // panel12
        "Multiplication tile \n \n Merge a base tile with the multiplication tile to multiply the number of all base tiles of the same color.This works with the black tile but not with the universal tile. It cannot be moved.",
        "Tuile de multiplication \n \n Fusionnez une tuile de base avec la tuile de multiplication pour multiplier le nombre de tous les tuiles de base de la meme couleur. Cela fonctionne avec la tuile noire mais pas avec la tuile universelle. Elle ne peut pas etre deplace.",
        "Multiplikationsfliese \n \n Fuhren Sie eine Basisfliese mit dem Multiplikations - Kachel zusammen, um die Anzahl aller Basis - Fliesen derselben Farbe zu multiplizieren. Dies funktioniert mit der schwarzen Fliese, aber nicht mit dem Universal-Fliesen.es kann nicht bewegt werden.",
        "Baldosas de multiplicar \n \n Combine una baldosa base con el azulejo de multiplicacion para multiplicar el numero de todas las baldosas de la base del mismo color.esto funciona con el azulejo negro pero no con la baldosa universal. No se puede mover.",
    }},
    {{ // panel13
        "White Color tile \n \n The white color tile turns a base tile into a color tile.This tile can't move.",
        "Tuile de couleur blanche \n \n La tuile de couleur blanche transforme une tuile de base en une tuile de couleur. Cette tuile ne peut pas bouger.",
        "Weiße Farbfliese \n \n Die weiße Farbfliese schaltet eine Basisfliese in eine Farbfliese. Diese Fliese kann sich nicht bewegen.",
        "Azulejo de color blanco \n \n La baldosa de color blanco convierte una baldosa base en una baldosa de color.este azulejo no puede moverse.",
    }},
    {{ // panel14
        "Calcul circle tile \n \n Merge a basic tile with a calcul circle tile to make an operation to all the circle with the same color of the basic tile.",
        "Cercle de calcul \n \n Fusionnez une tuile de base avec une tuile de cercle de calcul pour faire une operation a tout les cercles de la meme couleur de la tuile de base.",
        "Kalkul Kreisfliese \n \n Fuhren Sie eine grundlegende Fliese mit einem Calcul-Kreis-Kachel zusammen, um einen Vorgang an den gesamten Kreis mit der gleichen Farbe der Basis-Fliese zu erstellen.",
        "Calculo de circulo de baldosas \n \n Fusiona un azulejo basico con un azulejo de circulo de calculo para hacer una operacion a todo el circulo con el mismo color del azulejo basico.",
    }},
    {{ // panel15
        "Universal tile \n \n Merge a basic tile with an universal tile to destroy any circle of any color. With a basic tile turned into a universal tile you can't use multiplication tiles, white color tiles, color tiles and color calcul tiles.",
        "Tuile universelle \n \n Fusionner une tuile de base avec une tuile universelle pour detruire les cercles de toutes les couleurs. Avec une tuile de base transformee en une tuile universelle, vous ne pouvez pas utiliser de tuile de multiplication, de tuile de couleur blanche, de tuile de couleur et de tuile de calcul de couleur.",
        "Universalfliese \n \n Fuhren Sie eine grundlegende Fliese mit einem universellen Fliesen zusammen, um einen beliebigen Kreis beliebiger Farbe zu zerstoren.Mit einer grundlegenden Fliese, die in eine universelle Fliese verwandelt wurde, konnen Sie Multiplikationsfliesen, weiße Farbfliesen, Farbfliesen und Farbkalk-Fliesen nicht verwenden.",
        "Azulejo universal \n \n Fusionar un azulejo basico con un azulejo universal para destruir cualquier circulo de cualquier color. Con un azulejo basico se convirtio en un azulejo universal, no puede usar azulejos de multiplicacion, azulejos de color blanco, azulejos de color y azulejos de calculo de color.",
    }},
}};
// clang-format on
}  // namespace

// Looks a text up in a constant table and returns a pointer to a string literal, which stays valid
// for the whole run and must not be freed or changed. The language index runs 0 English, 1 French,
// 2 German, 3 Spanish, the same order as the HINTS labels the board builder writes. A null result
// means there is no such text; writeHelpPanels then leaves the panel's label as it is.
const char* helpPanelText(int panel, int languageIndex) {
    // Both numbers are checked while still signed. Panel 0 would otherwise become row -1, which
    // turns into a huge index once cast to size_t, and operator[] of std::array does no check that
    // can be relied on. The limits 15 and 3 repeat the table's dimensions, so a new panel or
    // language means changing the array type and this line together, and for a panel also the
    // slots and counts in the board builder.
    if (panel < 1 || panel > 15 || languageIndex < 0 || languageIndex > 3) return nullptr;
    // Panels count from 1 and rows from 0, hence the subtraction; languages already count from 0.
    // Panel 10 in language 2 reads row 9, column 2, the German teleportation text. Since rows are
    // found by place alone, inserting or reordering entries would shift the texts of all panels
    // after them. A row given fewer than four texts would hold null in the remaining columns,
    // which callers see as no text.
    return kHelp[static_cast<std::size_t>(panel - 1)][static_cast<std::size_t>(languageIndex)];
}

}  // namespace vulmek
