<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Tmain_form</name>
    <message>
        <source>Gesamt:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>0  Benutzer</source>
        <translation>0  users</translation>
    </message>
    <message>
        <source>Zwischenablage leer</source>
        <translation>Clipboard empty</translation>
    </message>
    <message>
        <source>HTPASSWD Datei öffnen</source>
        <translation>Open HTPASSWD file</translation>
    </message>
    <message>
        <source>&amp;Öffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Daten in HTPASSWD speichern</source>
        <translation>Save data to HTPASSWD</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Neues Projekt erstellen</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Neues &amp;Projekt</source>
        <translation>New &amp;project</translation>
    </message>
    <message>
        <source>Neuen Benutzer hinzufügen</source>
        <translation>Add a new user</translation>
    </message>
    <message>
        <source>&amp;Neuer Benutzer</source>
        <translation>&amp;New user</translation>
    </message>
    <message>
        <source>Markierten Eintrag löschen</source>
        <translation>Delete the selected entry</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>Datei &quot;.htaccess&quot; bearbeiten</source>
        <translation>Edit the file &quot;.htaccess&quot;</translation>
    </message>
    <message>
        <source>hta&amp;ccess &gt;&gt;</source>
        <translation>hta&amp;ccess &gt;&gt;</translation>
    </message>
    <message>
        <source>Text der Datei .htaccess</source>
        <translation>Text of the file .htaccess</translation>
    </message>
    <message>
        <source>htaccess öffnen</source>
        <translation>Open htaccess</translation>
    </message>
    <message>
        <source>Öffn&amp;en</source>
        <translation>Op&amp;en</translation>
    </message>
    <message>
        <source>Änderungen speichern</source>
        <translation>Save the changes</translation>
    </message>
    <message>
        <source>Speic&amp;hern</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Einträge der Passwortdatei</source>
        <translation>Entries of the password file</translation>
    </message>
    <message>
        <source>Benutzername:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Passwort &amp;prüfen…</source>
        <translation>Check &amp;password…</translation>
    </message>
    <message>
        <source>&amp;Verfahren:</source>
        <translation>&amp;Method:</translation>
    </message>
    <message>
        <source>bcrypt, Kosten 10</source>
        <translation>bcrypt, cost 10</translation>
    </message>
    <message>
        <source>bcrypt, Kosten 12</source>
        <translation>bcrypt, cost 12</translation>
    </message>
    <message>
        <source>SHA-512</source>
        <translation>SHA-512</translation>
    </message>
    <message>
        <source>Nur die ersten 8 Bytes zählen (ä = 2 Bytes).</source>
        <translation>Only the first 8 bytes count (ä = 2 bytes).</translation>
    </message>
    <message>
        <source>DES</source>
        <translation>DES</translation>
    </message>
    <message>
        <source>bcrypt (Standard)</source>
        <translation>bcrypt (default)</translation>
    </message>
    <message>
        <source>Nur die ersten 72 Bytes zählen (ä = 2 Bytes).</source>
        <translation>Only the first 72 bytes count (ä = 2 bytes).</translation>
    </message>
</context>
<context>
    <name>Tnew_project_form</name>
    <message>
        <source>Neues Projekt erstellen</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Name des geschützen Bereiches:</source>
        <translation>Name of the protected area:</translation>
    </message>
    <message>
        <source>Direkter Pfad zur Passwortdatei:</source>
        <translation>Full path to the password file:</translation>
    </message>
    <message>
        <source>(z.B.: /home/username/htdocs/)</source>
        <translation>(e.g. /home/username/htdocs/)</translation>
    </message>
    <message>
        <source>/home/username/htdocs/</source>
        <translation>/home/username/htdocs/</translation>
    </message>
    <message>
        <source>&amp;Erstellen</source>
        <translation>&amp;Create</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>C&amp;ancel</translation>
    </message>
</context>
<context>
    <name>access</name>
    <message>
        <source> ist zu lang: Apache liest keine Zeile der .htaccess mit mehr als %1 Zeichen.</source>
        <translation> is too long: Apache reads no line of the .htaccess longer than %1 characters.</translation>
    </message>
    <message>
        <source>Der Name des geschützten Bereiches</source>
        <translation>The name of the protected area</translation>
    </message>
    <message>
        <source>Der Pfad zur Passwortdatei</source>
        <translation>The path to the password file</translation>
    </message>
</context>
<context>
    <name>main_texts</name>
    <message>
        <source>hta&amp;ccess &gt;&gt;</source>
        <translation>hta&amp;ccess &gt;&gt;</translation>
    </message>
    <message>
        <source>hta&amp;ccess &lt;&lt;</source>
        <translation>hta&amp;ccess &lt;&lt;</translation>
    </message>
    <message>
        <source>htpasswd öffnen</source>
        <translation>Open htpasswd</translation>
    </message>
    <message>
        <source>htpasswd Dateien|.htpasswd*</source>
        <translation>htpasswd files|.htpasswd*</translation>
    </message>
    <message>
        <source>htaccess öffnen</source>
        <translation>Open htaccess</translation>
    </message>
    <message>
        <source>htaccess Dateien|.htaccess</source>
        <translation>htaccess files|.htaccess</translation>
    </message>
    <message numerus="yes">
        <source>%n  Benutzer</source>
        <translation>
            <numerusform>%n  user</numerusform>
            <numerusform>%n  users</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 nicht gefunden</source>
        <translation>%1 not found</translation>
    </message>
    <message>
        <source>Eingabe konnte nicht gespeichert werden!</source>
        <translation>The input could not be saved!</translation>
    </message>
    <message>
        <source>Es muss erst eine Passwortdatei geöffnet / angelegt werden.</source>
        <translation>Open or create a password file first.</translation>
    </message>
    <message>
        <source>Bitte Markieren Sie einen Eintrag.</source>
        <translation>Please select an entry.</translation>
    </message>
    <message>
        <source>Bitte markieren Sie einen Eintrag!</source>
        <translation>Please select an entry!</translation>
    </message>
    <message>
        <source>Zwischenablage leer</source>
        <translation>Clipboard empty</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde bearbeitet!
<byte value="xd"/>Möchten Sie die Änderung speichern?</source>
        <translation>The file %1 has been edited!
<byte value="xd"/>Do you want to save the change?</translation>
    </message>
    <message>
        <source>Den Benutzer &quot;%1&quot; gibt es schon.
Möchten Sie sein Passwort ersetzen?</source>
        <translation>The user &quot;%1&quot; already exists.
Do you want to replace their password?</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen von einem anderen Programm geändert.</source>
        <translation>The file %1 has been changed by another program meanwhile.</translation>
    </message>
    <message>
        <source>Unter dem Namen %1 steht inzwischen eine andere Datei, ein Verweis auf %2.</source>
        <translation>The name %1 now stands for another file, a link to %2.</translation>
    </message>
    <message>
        <source>Unter dem Namen %1 steht inzwischen eine andere Datei.</source>
        <translation>The name %1 now stands for another file.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen gelöscht.</source>
        <translation>The file %1 has been deleted meanwhile.</translation>
    </message>
    <message>
        <source>Unter dem Namen %1 steht inzwischen eine Datei, die es vorher nicht gab.</source>
        <translation>The name %1 now stands for a file that did not exist before.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde nicht geladen.</source>
        <translation>The file %1 has not been loaded.</translation>
    </message>
    <message>
        <source>Möchten Sie den neuen Eintrag &quot;%1&quot; in die Datei übernehmen, so wie sie jetzt ist?</source>
        <translation>Do you want to add the new entry &quot;%1&quot; to the file as it is now?</translation>
    </message>
    <message>
        <source>Möchten Sie den Eintrag &quot;%1&quot; aus der Datei löschen, so wie sie jetzt ist?</source>
        <translation>Do you want to delete the entry &quot;%1&quot; from the file as it is now?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit der angezeigten Liste und dieser Änderung neu anlegen?</source>
        <translation>Do you want to create it again with the list shown and this change?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit der angezeigten Liste neu anlegen?</source>
        <translation>Do you want to create it again with the list shown?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit der angezeigten Liste überschreiben und verwerfen, was jetzt darin steht?</source>
        <translation>Do you want to overwrite it with the list shown and discard what it holds now?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit diesem Text neu anlegen?</source>
        <translation>Do you want to create it again with this text?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit diesem Text überschreiben und verwerfen, was jetzt darin steht?</source>
        <translation>Do you want to overwrite it with this text and discard what it holds now?</translation>
    </message>
    <message>
        <source>Die Datei %1 enthält ein NUL-Byte. Was dahinter steht, wurde nicht angezeigt und fehlt nach dem Speichern.
Möchten Sie die Datei trotzdem speichern?</source>
        <translation>The file %1 contains a NUL byte. What follows it was not shown and is missing after saving.
Do you want to save the file anyway?</translation>
    </message>
    <message>
        <source>Die Datei %1 wird nicht überschrieben, weil sie nicht geladen werden konnte (%2).</source>
        <translation>The file %1 is not overwritten because it could not be loaded (%2).</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>größer als %1 MiB</source>
        <translation>larger than %1 MiB</translation>
    </message>
    <message>
        <source>Für &quot;%1&quot; ist kein Passwort eingetragen. Kein Server lässt diesen Benutzer ein.</source>
        <translation>No password is set for &quot;%1&quot;. No server lets this user in.</translation>
    </message>
    <message>
        <source>Das Format des Eintrags für &quot;%1&quot; wird nicht unterstützt. Das Passwort kann nicht geprüft werden.</source>
        <translation>The format of the entry for &quot;%1&quot; is not supported. The password cannot be checked.</translation>
    </message>
    <message>
        <source>Passwort für &quot;%1&quot;:</source>
        <translation>Password for &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Das Passwort passt zu &quot;%1&quot;.</source>
        <translation>The password matches &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Das Passwort passt nicht zu &quot;%1&quot;.</source>
        <translation>The password does not match &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen außerhalb des Programms geändert.
Es wurde nichts gespeichert.</source>
        <translation>The file %1 has been changed outside the program meanwhile.
Nothing was saved.</translation>
    </message>
    <message>
        <source>Mit diesem Verfahren darf ein Passwort höchstens %1 Zeichen lang sein.</source>
        <translation>With this method a password may be at most %1 characters long.</translation>
    </message>
    <message>
        <source>Ein Passwort darf kein NUL-Zeichen enthalten.</source>
        <translation>A password must not contain a NUL character.</translation>
    </message>
    <message>
        <source>Das System liefert keine Zufallszahlen für das Salt. Der Eintrag wurde nicht gespeichert.</source>
        <translation>The system provides no random numbers for the salt. The entry was not saved.</translation>
    </message>
    <message>
        <source>Der Hash des Passworts konnte nicht berechnet werden. Der Eintrag wurde nicht gespeichert.</source>
        <translation>The hash of the password could not be computed. The entry was not saved.</translation>
    </message>
    <message>
        <source>Die Datei %1 liegt auf einem Laufwerk, dessen Zwischenspeicher sich nicht umgehen lässt. Änderungen anderer Programme an ihr sind hier womöglich erst später zu sehen: ein Speichern kann sie dann überschreiben.</source>
        <translation>The file %1 is on a drive whose cache cannot be bypassed. Changes other programs make to it may show here only later: a save may then overwrite them.</translation>
    </message>
    <message>
        <source>Den Benutzer &quot;%1&quot; gibt es schon, aber in Windows-1252: Mit diesem Eintrag kann sich kein Browser anmelden.
Möchten Sie ihn durch einen Eintrag in UTF-8 mit dem neuen Passwort ersetzen?</source>
        <translation>The user &quot;%1&quot; already exists, but in Windows-1252: no browser can log in with this entry.
Replace it with a UTF-8 entry with the new password?</translation>
    </message>
    <message>
        <source>Das Passwort passt zu &quot;%1&quot;, aber nur in Windows-1252: Der Eintrag gilt nur für Programme, die Windows-1252 senden, nicht für einen Browser.</source>
        <translation>The password matches &quot;%1&quot;, but only in Windows-1252: the entry works only for clients that send Windows-1252, not for a browser.</translation>
    </message>
</context>
<context>
    <name>new_project_texts</name>
    <message>
        <source>Bitte geben Sie einen Namen für den geschützten Bereich ein.</source>
        <translation>Please enter a name for the protected area.</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; existiert bereits ! Möchten Sie diese überschreiben ?</source>
        <translation>The file &quot;%1&quot; already exists! Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Datei konnte nicht erstellt werden !</source>
        <translation>The file could not be created!</translation>
    </message>
    <message>
        <source>.htpasswd konnte nicht erstellt werden</source>
        <translation>.htpasswd could not be created</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; existiert bereits als Verweis auf %2 !
Möchten Sie %2 überschreiben ?</source>
        <translation>The file &quot;%1&quot; already exists as a link to %2!
Do you want to overwrite %2?</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; wurde inzwischen außerhalb des Programms geändert !
Sie wurde nicht überschrieben.</source>
        <translation>The file &quot;%1&quot; has been changed outside the program meanwhile!
It was not overwritten.</translation>
    </message>
</context>
<context>
    <name>passwords</name>
    <message>
        <source>Die Liste kann nicht sortiert werden, weil die Sortierregeln von ICU fehlen. Bitte installieren Sie libicu neu.</source>
        <translation>The list cannot be sorted because the sorting rules of ICU are missing. Please reinstall libicu.</translation>
    </message>
    <message>
        <source>Die Datei hat zu viele Zeilen</source>
        <translation>The file has too many lines</translation>
    </message>
    <message>
        <source>Ein Benutzername darf keinen Doppelpunkt enthalten.</source>
        <translation>A user name must not contain a colon.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf keine Steuerzeichen enthalten.</source>
        <translation>A user name must not contain control characters.</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Benutzernamen ein.</source>
        <translation>Please enter a user name.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf nicht mit einem Leerzeichen beginnen.</source>
        <translation>A user name must not begin with a blank.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf nicht mit # beginnen: Webserver lesen eine solche Zeile als Kommentar.</source>
        <translation>A user name must not begin with #: web servers read such a line as a comment.</translation>
    </message>
    <message>
        <source>Windows-1252: Mit diesem Eintrag kann sich kein Browser anmelden.</source>
        <translation>Windows-1252: no browser can log in with this entry.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf höchstens %1 Bytes lang sein; ein Umlaut belegt zwei.</source>
        <translation>A user name can be at most %1 bytes long; an umlaut takes two.</translation>
    </message>
    <message>
        <source>Mit diesem Passwort darf ein Benutzername höchstens %1 Bytes lang sein: htpasswd liest keine längere Zeile.</source>
        <translation>With this password, a user name can be at most %1 bytes long: htpasswd cannot read a longer line.</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht erstellt werden</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Stream-Write-Fehler</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>Datei %1 wurde inzwischen außerhalb des Programms geändert</source>
        <translation>File %1 has been changed outside the program meanwhile</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Zwischenablage kann nicht geöffnet werden</source>
        <translation>Cannot open the clipboard</translation>
    </message>
    <message>
        <source>Datei wird geladen …</source>
        <translation>Loading the file …</translation>
    </message>
    <message>
        <source>Datei wird gespeichert …</source>
        <translation>Saving the file …</translation>
    </message>
    <message>
        <source>Ein Zeilenumbruch kann hier nicht eingegeben werden.</source>
        <translation>A line break cannot be typed here.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Passwort wird verarbeitet …</source>
        <translation>Processing the password …</translation>
    </message>
    <message>
        <source>Verweis %1 von %2 auf %3 wird nicht verfolgt: %4</source>
        <translation>Link %1 of %2 to %3 is not followed: %4</translation>
    </message>
    <message>
        <source>Das Ziel gibt es nicht</source>
        <translation>The target does not exist</translation>
    </message>
    <message>
        <source>Das Ziel gehört nicht %1</source>
        <translation>The target does not belong to %1</translation>
    </message>
    <message>
        <source>Datei %1 ist nicht erreichbar: %2</source>
        <translation>File %1 cannot be reached: %2</translation>
    </message>
    <message>
        <source>Ihr Ordner liegt jetzt auf einem anderen Laufwerk als zuvor</source>
        <translation>Its folder is now on another drive than before</translation>
    </message>
    <message>
        <source>Verbindung unterbrochen</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Veraltete Dateizugriffsnummer</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Zeitüberschreitung der Verbindung</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>Verbindung vom Gegenüber zurückgesetzt</source>
        <translation>Connection reset by peer</translation>
    </message>
    <message>
        <source>Verbindung abgebrochen</source>
        <translation>Connection aborted</translation>
    </message>
    <message>
        <source>Verbindung verweigert</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>Rechner ist außer Betrieb</source>
        <translation>Host is down</translation>
    </message>
    <message>
        <source>Rechner ist nicht erreichbar</source>
        <translation>No route to host</translation>
    </message>
    <message>
        <source>Netzwerk ist außer Betrieb</source>
        <translation>Network is down</translation>
    </message>
    <message>
        <source>Netzwerk ist nicht erreichbar</source>
        <translation>Network is unreachable</translation>
    </message>
    <message>
        <source>Kein passendes Gerät gefunden</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Kein solches Gerät oder keine solche Adresse</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Zu viele Ebenen von Verweisen</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Dateisystem nur lesbar</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Systemfehler %1</source>
        <translation>System error %1</translation>
    </message>
    <message>
        <source>Die temporäre Datei %1 konnte nicht entfernt werden.</source>
        <translation>The temporary file %1 could not be removed.</translation>
    </message>
    <message>
        <source>Der neue Inhalt steht vollständig in %1.</source>
        <translation>The new content is complete in %1.</translation>
    </message>
    <message>
        <source>Die Datei ist in Windows-1252 gespeichert, und dieses Zeichen gibt es dort nicht. Es kann hier nicht eingegeben werden.</source>
        <translation>The file is saved in Windows-1252, which has no such character. It cannot be typed here.</translation>
    </message>
    <message>
        <source>Dieses Zeichen ist unvollständig und kann nicht eingegeben werden.</source>
        <translation>This character is incomplete and cannot be typed.</translation>
    </message>
</context>
</TS>
