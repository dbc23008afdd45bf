// The page's entry script.
import '../kit/kit.css';
import './boot.css';
import { bootConsole } from './boot';
import { FirstRunSetupPlaceholder, SignedInPlaceholder } from './placeholders';

const root = document.getElementById('root');
if (root) {
  void bootConsole(
    {
      signedIn: (props) => <SignedInPlaceholder {...props} />,
      firstRunSetup: (props) => <FirstRunSetupPlaceholder {...props} />,
    },
    { root },
  );
}
